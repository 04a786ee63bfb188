package voxsand.test;

import java.util.ArrayList;
import java.util.List;
import voxsand.platform.NativeBridge;

/** The test's Android-side helper: keeps every text invoke receives; "throw" makes it throw. */
public final class RecordingHelper {
  private static final List<String> RECEIVED = new ArrayList<>();

  public RecordingHelper() {}

  public void invoke(String text) {
    if (text.equals("throw")) throw new IllegalStateException("asked to throw");
    synchronized (RECEIVED) {
      RECEIVED.add(text);
    }
  }

  /** The texts received since the last call, oldest first. */
  public static String[] takeReceived() {
    synchronized (RECEIVED) {
      String[] taken = RECEIVED.toArray(new String[0]);
      RECEIVED.clear();
      return taken;
    }
  }

  /** Calls the game's native entry from a new Java thread and waits for that thread. */
  public static void sendFromOtherThread(String objectName, String methodName, String argument)
      throws InterruptedException {
    Thread sender = new Thread(() -> NativeBridge.sendMessage(objectName, methodName, argument));
    sender.start();
    sender.join();
  }

  /** Calls the game's native entry from this thread. */
  public static void send(String objectName, String methodName, String argument) {
    NativeBridge.sendMessage(objectName, methodName, argument);
  }
}
