package voxsand.desktop;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import voxsand.platform.NativeBridge;

/**
 * A stand-in of the phone app's helper for the desktop: it prints every message the game sends
 * ("android side: ClickPauseView") and answers a rewarded-video request at once, as if the video
 * had been watched, by reporting its key back to the object "Util" from a thread of its own (the
 * way the phone's ad code reports from its callbacks).
 *
 * Run the game with: voxsand --android-bridge voxsand.desktop.AndroidSideStandIn
 */
public final class AndroidSideStandIn {
  private static final PrintStream OUT =
      new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

  public AndroidSideStandIn() {
    OUT.println("android side: stand-in ready");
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
