#pragma once
// A small RGBA8 picture being drawn, rows top to bottom, and its PNG bytes. Every picture of the
// art set is a Canvas of kTexels x kTexels.
#include <cstdint>
#include <string>
#include <vector>

namespace vox {

inline constexpr int kTexels = 16;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Rgba kClear{0, 0, 0, 0};

// The colour with its red, green and blue scaled by numerator / 256 (alpha kept); integer
// arithmetic only, so every machine gets the same bytes.
Rgba Scaled(Rgba colour, int numerator);
// `over` laid over `under` with `over`'s alpha (the result's alpha is `under`'s when that is
// opaque, else the larger of the two).
Rgba Over(Rgba under, Rgba over);

class Canvas {
 public:
  Canvas() : Canvas(kTexels, kTexels) {}
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The texel at (x, y); clear outside the canvas.
  Rgba At(int x, int y) const;
  // Sets a texel; a point outside the canvas is ignored.
  void Set(int x, int y, Rgba colour);
  // Paints `colour` on every clear texel that shares an edge with a texel of alpha above zero: the
  // dark rim that lets an icon read against any background.
  void AddOutline(Rgba colour);
  // `source` copied with its top left at (x, y), each texel as a square of `scale` texels.
  void Paste(const Canvas& source, int x, int y, int scale = 1);
  // The PNG file's bytes (stb's encoder: the same texels give the same bytes). Empty when the
  // encoder fails.
  std::string EncodePng() const;

 private:
  int width_;
  int height_;
  std::vector<Rgba> texels_;
};

}  // namespace vox
