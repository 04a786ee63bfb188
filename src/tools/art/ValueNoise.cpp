#include "ValueNoise.h"

#include "Canvas.h"

namespace vox {

namespace {
uint32_t Mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352du;
  value ^= value >> 15;
  value *= 0x846ca68bu;
  value ^= value >> 16;
  return value;
}

int Wrap(int value, int period) { return ((value % period) + period) % period; }

// Hermite smoothing of a weight in 0..256, so the lattice does not show as straight ramps.
int Smooth(int weight) { return weight * weight * (3 * 256 - 2 * weight) / (256 * 256); }

int Lerp(int from, int to, int weight) { return from + (to - from) * weight / 256; }
}  // namespace

uint32_t TexelHash(int x, int y, uint32_t seed) {
  return Mix(static_cast<uint32_t>(x) * 0x9e3779b1u ^ Mix(static_cast<uint32_t>(y) * 0x85ebca77u ^ seed));
}

ValueNoise::ValueNoise(uint32_t seed, int cellWidth, int cellHeight)
    : seed_(seed), cellWidth_(cellWidth), cellHeight_(cellHeight) {}

int ValueNoise::Lattice(int column, int row) const {
  const int columns = kTexels / cellWidth_;
  const int rows = kTexels / cellHeight_;
  return static_cast<int>(TexelHash(Wrap(column, columns), Wrap(row, rows), seed_) & 0xffu);
}

int ValueNoise::At(int x, int y) const {
  x = Wrap(x, kTexels);
  y = Wrap(y, kTexels);
  const int column = x / cellWidth_;
  const int row = y / cellHeight_;
  const int wx = Smooth((x % cellWidth_) * 256 / cellWidth_);
  const int wy = Smooth((y % cellHeight_) * 256 / cellHeight_);
  const int top = Lerp(Lattice(column, row), Lattice(column + 1, row), wx);
  const int bottom = Lerp(Lattice(column, row + 1), Lattice(column + 1, row + 1), wx);
  return Lerp(top, bottom, wy);
}

int LayeredNoise(const ValueNoise& coarse, const ValueNoise& fine, int x, int y, int coarseWeight) {
  return (coarse.At(x, y) * coarseWeight + fine.At(x, y) * (256 - coarseWeight)) / 256;
}

int ArtRandom::Below(int bound) {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<int>(Mix(state_) % static_cast<uint32_t>(bound));
}

}  // namespace vox
