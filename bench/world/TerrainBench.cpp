// Terrain columns per second, uncached: seven octaves and the height rule, then the kind rule at
// each column's top cell. The game's own noise through its real paths (the tile kernel, the memo)
// against stb_perlin_noise3 used the plain way, column by column, with the same octave loop and
// rounding. The run ends with the ratios of the two.
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include <benchmark/benchmark.h>
#include <stb_perlin.h>

#include "engine/core/Rounding.h"
#include "game/world/Terrain.h"

namespace vox {
namespace {

constexpr int32_t kTile = kTerrainTileSize;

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

TerrainSettings BenchSettings() {
  TerrainSettings settings;
  settings.seed = 1337;
  return settings;
}

// Heights of a new 16 x 16 tile each iteration, by the tile kernel.
void BM_TerrainHeights(benchmark::State& state) {
  Terrain terrain;
  terrain.settings = BenchSettings();
  std::array<int32_t, kTerrainTileColumns> heights;
  int32_t tx = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    terrain.ComputeHeights(tx * kTile, 0, 19, 48, heights);
    sum += heights[17];
    ++tx;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
BENCHMARK(BM_TerrainHeights);

// The same columns one at a time (the path of a single ComputeHeight).
void BM_TerrainHeightsOneByOne(benchmark::State& state) {
  Terrain terrain;
  terrain.settings = BenchSettings();
  int32_t tx = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t z = 0; z < kTile; ++z) {
      for (int32_t x = tx * kTile; x < (tx + 1) * kTile; ++x) sum += terrain.ComputeHeight(x, z, 19, 48);
    }
    ++tx;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
BENCHMARK(BM_TerrainHeightsOneByOne);

void BM_TerrainHeightsStbPerlin(benchmark::State& state) {
  TerrainSettings settings = BenchSettings();
  int32_t tx = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t z = 0; z < kTile; ++z) {
      for (int32_t x = tx * kTile; x < (tx + 1) * kTile; ++x) sum += StbHeight(x, z, settings);
    }
    ++tx;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
BENCHMARK(BM_TerrainHeightsStbPerlin);

// Height and kind of the top cell of every column of a new tile, through the memo (each tile is
// filled on first touch) and the kind rule. The tiles are visited as a loaded area grows: a band
// 64 tiles wide, one row of tiles after the other, so a shore cell's neighbour tile is mostly one
// that is visited anyway; the memo is cut back to the rows near the current one, as the world
// generator does when chunks go away.
void BM_TerrainTopKinds(benchmark::State& state) {
  constexpr int32_t kBand = 64;
  Terrain terrain;
  terrain.settings = BenchSettings();
  int64_t visited = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    int32_t tx = static_cast<int32_t>(visited / kBand);
    int32_t tz = static_cast<int32_t>(visited % kBand);
    if (tz == 0) {
      ColumnRect near{tx * kTile - 1, -1, tx * kTile + kTile, kBand * kTile};
      terrain.KeepTilesNear({&near, 1});
    }
    for (int32_t z = tz * kTile; z < (tz + 1) * kTile; ++z) {
      for (int32_t x = tx * kTile; x < (tx + 1) * kTile; ++x) {
        int32_t h = terrain.SampleAt(x, z, 19, 48);
        sum += static_cast<int32_t>(terrain.PredictAt(x, h, z));
      }
    }
    ++visited;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
BENCHMARK(BM_TerrainTopKinds);

// The same with stb heights, kept the cheapest possible way: each tile computed column by column
// into a plain array, no memo; a shore cell's neighbour outside the tile is computed when asked.
void BM_TerrainTopKindsStbPerlin(benchmark::State& state) {
  TerrainSettings settings = BenchSettings();
  std::array<int32_t, kTerrainTileColumns> heights;
  int32_t tx = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    int32_t x0 = tx * kTile;
    for (int32_t z = 0; z < kTile; ++z) {
      for (int32_t x = x0; x < x0 + kTile; ++x) heights[z * kTile + (x - x0)] = StbHeight(x, z, settings);
    }
    auto heightAt = [&](int32_t x, int32_t z) {
      bool inside = x >= x0 && x < x0 + kTile && z >= 0 && z < kTile;
      return inside ? heights[z * kTile + (x - x0)] : StbHeight(x, z, settings);
    };
    for (int32_t z = 0; z < kTile; ++z) {
      for (int32_t x = x0; x < x0 + kTile; ++x) {
        int32_t h = heights[z * kTile + (x - x0)];
        sum += static_cast<int32_t>(KindFromHeights(settings, x, h, z, h, heightAt));
      }
    }
    ++tx;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
BENCHMARK(BM_TerrainTopKindsStbPerlin);

// The chunk show loop on a loaded area: the kind of every cell bottom..top of a 16 x 16 column
// block, all heights memoised. Items are cells.
void BM_TerrainCachedCells(benchmark::State& state) {
  Terrain terrain;
  terrain.settings = BenchSettings();
  for (int32_t x = -1; x <= 64; ++x) {
    for (int32_t z = -1; z <= 64; ++z) terrain.SampleAt(x, z, 19, 48);
  }
  int64_t sum = 0;
  int32_t block = 0;
  for (auto _ : state) {
    int32_t x0 = (block & 3) * kTile;
    int32_t z0 = ((block >> 2) & 3) * kTile;
    for (int32_t z = z0; z < z0 + kTile; ++z) {
      for (int32_t x = x0; x < x0 + kTile; ++x) {
        for (int32_t y = 19; y <= 48; ++y) sum += static_cast<int32_t>(terrain.PredictAt(x, y, z));
      }
    }
    ++block;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns * 30);
}
BENCHMARK(BM_TerrainCachedCells);

// The console output, then the game-to-stb ratios of the pairs above (from the median when the
// run has repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}  // no colours: the figures go into BENCHMARKS.md
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      auto rate = run.counters.find("items_per_second");
      if (rate == run.counters.end()) continue;
      double& slot = rates_[run.run_name.function_name];
      if (aggregate || slot == 0.0) slot = rate->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* name : {"BM_TerrainHeights", "BM_TerrainTopKinds"}) {
      double game = rates_[name];
      double stb = rates_[std::string(name) + "StbPerlin"];
      if (game > 0.0 && stb > 0.0) {
        char line[160];
        std::snprintf(line, sizeof line, "%s: %.2f M columns/s, stb_perlin %.2f M columns/s, ratio %.2f\n", name,
                      game / 1e6, stb / 1e6, game / stb);
        GetOutputStream() << line;
      }
    }
    GetOutputStream().flush();
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace vox

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vox::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
