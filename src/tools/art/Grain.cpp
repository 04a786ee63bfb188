/*
 * Draws a grained surface texel by texel, trying the flecks first and falling back to two blended
 * noise layers.
 */
#include "Grain.h"

namespace vox {

Canvas Grained(uint32_t seed, const Grain& grain) {
  // Noise and flecks use seed to seed + 3, so their patterns differ.
  const ValueNoise coarse(seed, grain.coarseCell), fine(seed + 1, grain.fineCell);
  return Paint([&](int x, int y) {
    for (size_t i = 0; i < grain.flecks.size(); ++i) {
      const Fleck& fleck = grain.flecks[i];
      // Testing for 0 first avoids a modulo by zero in Sprinkle.
      if (fleck.oneIn == 0 || !Sprinkle(x, y, seed + 2 + static_cast<uint32_t>(i), fleck.oneIn)) continue;
      return fleck.shade == kHole ? kClear : grain.ramp[fleck.shade];
    }
    return grain.ramp.Pick(LayeredNoise(coarse, fine, x, y, grain.coarseWeight), grain.contrast);
  });
}

}  // namespace vox
