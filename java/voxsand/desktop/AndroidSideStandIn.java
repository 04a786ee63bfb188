package voxsand.desktop;

import java.io.BufferedReader;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import voxsand.platform.NativeBridge;

/**
 * A stand-in of the phone app's helper for the desktop: it prints every message the game sends
 * ("android side: ClickPauseView") and answers a rewarded-video request at once, as if the video
 * had been watched, by reporting its key back to the object "Util" from a thread of its own (the
 * way the phone's ad code reports from its callbacks).
 *
 * It also makes the phone's other calls by hand: each line typed on the game's standard input,
 * "OBJECT METHOD [ARGUMENT]", is sent to the game as the phone's side sends it, for example
 * "AndroidAds VideoHandleAds1 1" (the banner), "AndroidAds VideoHandleAds" (the player to the
 * reward spot) or "Util CustomReward Rewardm5".
 *
 * Run the game with: voxsand --android-bridge voxsand.desktop.AndroidSideStandIn
 */
public final class AndroidSideStandIn {
  private static final PrintStream OUT =
      new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

  public AndroidSideStandIn() {
    OUT.println("android side: stand-in ready; type OBJECT METHOD [ARGUMENT] lines to call the game");
    Thread console = new Thread(AndroidSideStandIn::readCalls, "stand-in console");
    console.setDaemon(true);
    console.start();
  }

  private static void readCalls() {
    BufferedReader in = new BufferedReader(
        new InputStreamReader(new FileInputStream(FileDescriptor.in), StandardCharsets.UTF_8));
    try {
      for (String line = in.readLine(); line != null; line = in.readLine()) {
        String[] words = line.trim().split("\\s+", 3);
        if (words.length < 2) {
          if (!line.isBlank()) OUT.println("android side: type OBJECT METHOD [ARGUMENT]");
          continue;
        }
        OUT.println("android side: calling " + words[1] + " of " + words[0]);
        NativeBridge.sendMessage(words[0], words[1], words.length == 3 ? words[2] : "");
      }
    } catch (IOException e) {
      OUT.println("android side: the console stopped: " + e.getMessage());
    }
  }

  public void invoke(String message) {
    OUT.println("android side: " + message);
    if (message.startsWith("Reward")) {
      Thread reply = new Thread(() -> {
        OUT.println("android side: video watched, reporting " + message);
        NativeBridge.sendMessage("Util", "GetAndroidMsg", message);
      }, "stand-in reward");
      reply.setDaemon(true);
      reply.start();
    }
  }
}
