// Terrain columns per second, uncached (seven octaves, the height rule), with the game's own noise
// and, used the same way, stb_perlin_noise3 as a baseline: the ratio of the two is the figure.
#include <cmath>

#include <benchmark/benchmark.h>
#include <stb_perlin.h>

#include "engine/core/Rounding.h"
#include "game/world/Terrain.h"

namespace vox {
namespace {

// The same octave sum and height rule as Terrain::ComputeHeight, with stb's 3D noise at z = 0
// mapped from [-1, 1] to [0, 1].
int32_t StbHeight(int32_t x, int32_t z, const TerrainSettings& s) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= s.octaves; ++i) {
    float a = static_cast<float>(2 * i);
    float frequency = s.frequency / a;
    float u = static_cast<float>(x + s.seed) * frequency;
    float v = static_cast<float>(z + s.seed) * frequency;
    float p = stb_perlin_noise3(u, v, 0.0f, 0, 0, 0) * 0.5f + 0.5f;
    sum += RoundToInt(p * a).value_or(0);
  }
  return std::clamp(std::max(s.waterThresh, sum), s.bottom, s.top);
}

void BM_TerrainColumns(benchmark::State& state) {
  Terrain terrain;
  terrain.settings.seed = 1337;
  int32_t x = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t z = 0; z < 256; ++z) sum += terrain.ComputeHeight(x, z, 19, 48);
    ++x;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_TerrainColumns);

void BM_TerrainColumnsStbPerlin(benchmark::State& state) {
  TerrainSettings settings;
  settings.seed = 1337;
  int32_t x = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t z = 0; z < 256; ++z) sum += StbHeight(x, z, settings);
    ++x;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_TerrainColumnsStbPerlin);

}  // namespace
}  // namespace vox
