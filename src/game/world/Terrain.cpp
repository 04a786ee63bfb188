/*
 * Computes column heights from summed noise octaves, either one column at a time through Octave or
 * a whole tile through OctaveTile. Both paths end in HeightFromSum, which applies the water level
 * and the bounds; FillTile stops before it and hands the raw sums to the memo.
 */
#include "game/world/Terrain.h"

#include <array>

#include "game/world/NoiseArithmetic.h"
#include "game/world/PerlinNoise.h"

namespace vox {

float Noise(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude) {
  float u = static_cast<float>(noise::WrappingAdd(x, seed)) * frequency;
  float v = static_cast<float>(noise::WrappingAdd(y, seed)) * frequency;
  return PerlinNoise(u, v) * amplitude;
}

int32_t Octave(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude, int32_t n) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    noise::OctaveScale s = noise::ScaleOfOctave(i, frequency, amplitude);
    sum = noise::WrappingAdd(sum, noise::RoundOctave(Noise(x, y, seed, s.frequency, s.amplitude)));
  }
  return sum;
}

int32_t Terrain::ComputeHeight(int32_t x, int32_t z, int32_t bottom, int32_t top) const {
  return HeightFromSum(Octave(x, z, settings.seed, settings.frequency, 1.0f, settings.octaves), bottom, top);
}

void Terrain::ComputeHeights(int32_t x0, int32_t z0, int32_t bottom, int32_t top,
                             std::span<int32_t, kTerrainTileColumns> out) const {
  OctaveTile(x0, z0, settings.seed, settings.frequency, 1.0f, settings.octaves, out);
  // With waterThresh 20 and bounds 19 to 48, a sum of 12 becomes 20 and a sum of 60 becomes 48.
  for (int32_t& h : out) h = HeightFromSum(h, bottom, top);
}

void Terrain::FillTile(HeightMemo::Tile& tile) {
  std::array<int32_t, kTerrainTileColumns> sums;
  // Tile indices become the tile's first column: tx = -1 starts at x = -16.
  OctaveTile(tile.tx * kTerrainTileSize, tile.tz * kTerrainTileSize, settings.seed, settings.frequency, 1.0f,
             settings.octaves, sums);
  memo_.Complete(tile, sums);
}

int32_t Terrain::NeighbourHeight(int32_t x, int32_t z) { return SampleAt(x, z, settings.bottom, settings.top); }

}  // namespace vox
