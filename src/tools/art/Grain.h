#pragma once
// The grain of a surface picture: two layers of noise picked from a ramp, with single texels
// ("flecks") of one shade, or clear, sprinkled over it. The voxel faces and the model materials
// are drawn with it, so they share one hand.
#include <array>
#include <cstdint>

#include "Canvas.h"
#include "Palette.h"
#include "ValueNoise.h"

namespace vox {

// Every texel of a fresh canvas from `texel(x, y)`.
template <typename TexelFn>
Canvas Paint(TexelFn texel) {
  Canvas canvas;
  for (int y = 0; y < kTexels; ++y) {
    for (int x = 0; x < kTexels; ++x) canvas.Set(x, y, texel(x, y));
  }
  return canvas;
}

// True for about one texel in `oneIn`, at places fixed by the seed.
inline bool Sprinkle(int x, int y, uint32_t seed, uint32_t oneIn) { return TexelHash(x, y, seed) % oneIn == 0; }

struct Fleck {
  uint32_t oneIn = 0;  // about one texel in this many; 0 for none
  int shade = 0;       // index into the ramp, or kHole for a clear texel
};
inline constexpr int kHole = -1;

struct Grain {
  const Ramp& ramp;
  int coarseCell, fineCell;
  int coarseWeight;  // of 256
  int contrast;      // of 256
  std::array<Fleck, 2> flecks;
};

Canvas Grained(uint32_t seed, const Grain& grain);

}  // namespace vox
