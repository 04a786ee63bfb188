#include "BlockIcon.h"

#include <cstdlib>

#include "Palette.h"

namespace vox {

namespace {

// The cube in doubled texel coordinates, X = 2x + 1 - kTexels from the middle column and
// Y = 2y + 1 from the top: the top face is the diamond |X| + 2 |Y - kTopMiddle| <= kHalfWidth,
// and each side face hangs kSideHeight below the diamond's lower edge. The cube fills texels
// 1..14 both ways, which leaves the outer ring for the outline.
constexpr int kHalfWidth = 14;
constexpr int kTopMiddle = 9;
constexpr int kSideHeight = 14;

constexpr int kTopLight = 256;
constexpr int kLeftLight = 206;
constexpr int kRightLight = 158;

int TexelIndex(int numerator, int span) { return numerator * kTexels / span; }

}  // namespace

Canvas DrawBlockIcon(const VoxelFaces& faces) {
  Canvas icon;
  for (int y = 0; y < kTexels; ++y) {
    for (int x = 0; x < kTexels; ++x) {
      const int X = 2 * x + 1 - kTexels;
      const int Y = 2 * y + 1;
      const int dy = Y - kTopMiddle;
      if (std::abs(X) + 2 * std::abs(dy) <= kHalfWidth) {
        // The diamond's two diagonals, each -kHalfWidth..kHalfWidth, are the picture's axes.
        const int u = TexelIndex(X + 2 * dy + kHalfWidth, 2 * kHalfWidth + 1);
        const int v = TexelIndex(2 * dy - X + kHalfWidth, 2 * kHalfWidth + 1);
        icon.Set(x, y, Scaled(faces.top.At(u, v), kTopLight));
        continue;
      }
      // Twice the height above the diamond's lower edge: odd, 1 at the edge.
      const int below = 2 * dy - (kHalfWidth - std::abs(X));
      if (below <= 0 || below > 2 * kSideHeight || std::abs(X) > kHalfWidth) continue;
      const int v = TexelIndex(below - 1, 2 * kSideHeight);
      const int across = X < 0 ? X + kHalfWidth : X - 1;  // 0..kHalfWidth - 1, left to right on each face
      const int u = TexelIndex(across, kHalfWidth);
      icon.Set(x, y, Scaled(faces.Side().At(u, v), X < 0 ? kLeftLight : kRightLight));
    }
  }
  icon.AddOutline(palette::kOutline);
  return icon;
}

}  // namespace vox
