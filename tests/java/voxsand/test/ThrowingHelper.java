package voxsand.test;

/** A helper whose constructor fails, as a broken Android side might. */
public final class ThrowingHelper {
  public ThrowingHelper() {
    throw new IllegalStateException("no helper today");
  }

  public void invoke(String text) {}
}
