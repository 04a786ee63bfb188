package voxsand.platform;

/**
 * The game's entry for the Android side's calls. sendMessage asks the game to call the method
 * methodName, with argument as its one text, on the scene object named objectName. Any thread may
 * call it: the call waits in the game's queue and runs on its main loop before the next frame.
 * The game registers the native method when its bridge starts (JavaBridge); before that a call
 * throws UnsatisfiedLinkError.
 */
public final class NativeBridge {
  private NativeBridge() {}

  public static native void sendMessage(String objectName, String methodName, String argument);
}
