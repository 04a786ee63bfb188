#include "game/world/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rounding.h"
#include "game/world/PerlinNoise.h"

namespace vox {

namespace {
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Nearest integer, halves to even, for the small finite values an octave gives; anything else
// goes through the general RoundToInt (non-finite adds nothing).
inline int32_t RoundOctave(float v) {
  if (!(std::fabs(v) < 1048576.0f)) return RoundToInt(v).value_or(0);
  int32_t i = static_cast<int32_t>(v);
  int32_t f = i - (v < static_cast<float>(i) ? 1 : 0);  // floor
  float d = v - static_cast<float>(f);
  if (d > 0.5f) return f + 1;
  if (d < 0.5f) return f;
  return (f & 1) != 0 ? f + 1 : f;
}
}  // namespace

float Noise(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude) {
  float u = static_cast<float>(WrappingAdd(x, seed)) * frequency;
  float v = static_cast<float>(WrappingAdd(y, seed)) * frequency;
  return PerlinNoise(u, v) * amplitude;
}

int32_t Octave(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude, int32_t n) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    float a = static_cast<float>(2 * i);
    // Non-finite octaves (absurd authored values) add nothing rather than a garbage integer.
    sum += RoundOctave(Noise(x, y, seed, frequency / a, amplitude * a));
  }
  return sum;
}

int32_t Terrain::ComputeHeight(int32_t x, int32_t z, int32_t bottom, int32_t top) const {
  int32_t h = Octave(x, z, settings.seed, settings.frequency, 1.0f, settings.octaves);
  h = std::max(settings.waterThresh, h);
  return std::clamp(h, bottom, std::max(bottom, top));
}

int32_t Terrain::SampleAt(int32_t x, int32_t z, int32_t bottom, int32_t top) {
  auto [it, inserted] = sampleCache_.try_emplace(Key(x, z), 0);
  if (inserted) it->second = ComputeHeight(x, z, bottom, top);
  return it->second;
}

VoxelKind Terrain::PredictAt(int32_t x, int32_t y, int32_t z) {
  if (auto it = modified.find(CellKey{x, y, z}); it != modified.end()) return it->second;
  const TerrainSettings& s = settings;
  int32_t h = SampleAt(x, z, s.bottom, s.top);
  if (y > h) return VoxelKind::Air;
  if (y == s.bottom) return VoxelKind::Stone;
  if (h <= s.waterThresh) return VoxelKind::Water;
  if (h <= s.sandThresh) {
    if (y != s.waterThresh + 1) return VoxelKind::Sand;
    const int32_t neighbours[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
    for (const auto& n : neighbours) {
      if (SampleAt(n[0], n[1], s.bottom, s.top) == s.waterThresh) return VoxelKind::Air;
    }
    return VoxelKind::Sand;
  }
  if (h <= s.dirtThresh) return y < h ? VoxelKind::Dirt : VoxelKind::Grass;
  if (y == h && y >= s.snowThresh) return VoxelKind::Snow;
  return VoxelKind::Stone;
}

}  // namespace vox
