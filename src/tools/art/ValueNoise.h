#pragma once
// Grain for the art: value noise over a kTexels-wide tile, and a small random sequence, both from
// fixed seeds and in integer arithmetic only, so every machine draws the same texels.
#include <cstdint>

namespace vox {

// The art set's seed: every picture derives its own seeds from it.
inline constexpr uint32_t kArtSeed = 0x5eed'a271u;

// A well-mixed 32-bit hash of a texel position and a seed.
uint32_t TexelHash(int x, int y, uint32_t seed);

// Smoothly interpolated random values on a lattice of cellWidth x cellHeight texels, which wraps
// at the tile's edge so the picture repeats without a seam. Both cell sizes must divide kTexels.
class ValueNoise {
 public:
  ValueNoise(uint32_t seed, int cellWidth, int cellHeight);
  ValueNoise(uint32_t seed, int cell) : ValueNoise(seed, cell, cell) {}

  // 0..255 at texel (x, y); x and y wrap at kTexels.
  int At(int x, int y) const;

 private:
  int Lattice(int column, int row) const;

  uint32_t seed_;
  int cellWidth_;
  int cellHeight_;
};

// Two layers of noise, the coarse one weighted coarseWeight / 256: large patches with fine grain.
int LayeredNoise(const ValueNoise& coarse, const ValueNoise& fine, int x, int y, int coarseWeight);

// A random sequence for shapes (crack paths): the same seed gives the same numbers.
class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed) {}
  // A number in 0 .. bound - 1 (bound above zero).
  int Below(int bound);

 private:
  uint32_t state_;
};

}  // namespace vox
