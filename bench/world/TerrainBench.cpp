// Terrain columns per second, uncached: seven octaves and the height rule, then the kind rule at
// each column's top cell. The game's own noise through its real paths (the tile kernel, the memo)
// against stb_perlin_noise3 used as well as a user of that library can: its implementation is
// compiled into this file (inlined, with the same flags), a tile is computed the same way as the
// game's kernel does (per-axis work once per row and column, the same octave loop and rounding)
// and kept in the same memo. The run ends with the ratios of the two.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include <benchmark/benchmark.h>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#include "game/world/HeightMemo.h"
#include "game/world/NoiseArithmetic.h"
#include "game/world/Terrain.h"

namespace vox {
namespace {

constexpr int32_t kTile = kTerrainTileSize;

// stb's 3D noise at z = 0 mapped from [-1, 1] to [0, 1], times the octave's amplitude, rounded as
// the game rounds an octave.
int32_t StbOctaveValue(float u, float v, float amplitude) {
  float p = stb_perlin_noise3(u, v, 0.0f, 0, 0, 0) * 0.5f + 0.5f;
  return noise::RoundOctave(p * amplitude);
}

// The octave sum of one column with stb's noise, the same octave loop as Octave().
int32_t StbOctaveSum(int32_t x, int32_t z, const TerrainSettings& s) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= s.octaves; ++i) {
    noise::OctaveScale scale = noise::ScaleOfOctave(i, s.frequency, 1.0f);
    float u = static_cast<float>(noise::WrappingAdd(x, s.seed)) * scale.frequency;
    float v = static_cast<float>(noise::WrappingAdd(z, s.seed)) * scale.frequency;
    sum = noise::WrappingAdd(sum, StbOctaveValue(u, v, scale.amplitude));
  }
  return sum;
}

// The sample coordinates of a tile's sixteen rows or columns from origin, as StbOctaveSum makes them.
std::array<float, kTile> StbTileCoordinates(int32_t origin, int32_t seed, float frequency) {
  std::array<float, kTile> coordinates;
  for (int32_t k = 0; k < kTile; ++k) {
    coordinates[k] = static_cast<float>(noise::WrappingAdd(noise::WrappingAdd(origin, k), seed)) * frequency;
  }
  return coordinates;
}

// StbOctaveSum for the 16 x 16 columns from (x0, z0), laid out as OctaveTile lays them out: the
// sample coordinates once per row and column of the tile, one row of 16 columns at a time (the
// noise inlined into the loop), and the branch-free rounding where the amplitude allows it.
void StbOctaveTile(int32_t x0, int32_t z0, const TerrainSettings& s, std::span<int32_t, kTerrainTileColumns> out) {
  std::array<uint32_t, kTerrainTileColumns> sums{};
  for (int32_t octave = 1; octave <= s.octaves; ++octave) {
    noise::OctaveScale scale = noise::ScaleOfOctave(octave, s.frequency, 1.0f);
    std::array<float, kTile> us = StbTileCoordinates(x0, s.seed, scale.frequency);
    std::array<float, kTile> vs = StbTileCoordinates(z0, s.seed, scale.frequency);
    bool small = std::fabs(scale.amplitude) < noise::kSmallRound;
    for (int32_t j = 0; j < kTile; ++j) {
      uint32_t* row = sums.data() + j * kTile;
      if (small) {
        std::array<float, kTile> unit;
        for (int32_t i = 0; i < kTile; ++i) unit[i] = stb_perlin_noise3(us[i], vs[j], 0.0f, 0, 0, 0) * 0.5f + 0.5f;
        for (int32_t i = 0; i < kTile; ++i) {
          row[i] += static_cast<uint32_t>(noise::RoundSmallHalfEven(unit[i] * scale.amplitude));
        }
      } else {
        for (int32_t i = 0; i < kTile; ++i) row[i] += static_cast<uint32_t>(StbOctaveValue(us[i], vs[j], scale.amplitude));
      }
    }
  }
  for (int32_t k = 0; k < kTerrainTileColumns; ++k) out[k] = static_cast<int32_t>(sums[k]);
}

// The best tiled use of stb's noise: stb_perlin_noise3's own arithmetic (its tables, floor, ease,
// gradients and lerps, in its order) at z = 0, split as OctaveTile splits the game's noise: the
// per-axis work once per row and column of the tile, the corner hashes and gradients once per
// lattice row, and a plain loop over 16 columns the compiler can vectorise. It gives the bits of
// stb_perlin_noise3 (checked before the run).
struct StbTileAxis {
  std::array<int32_t, kTile> cell;
  std::array<float, kTile> frac, fracMinusOne, ease;
};

StbTileAxis SplitStbAxis(const std::array<float, kTile>& coords) {
  StbTileAxis axis;
  for (int32_t k = 0; k < kTile; ++k) {
    int p = stb__perlin_fastfloor(coords[k]);
    float f = coords[k] - static_cast<float>(p);
    axis.cell[k] = p & 255;
    axis.frac[k] = f;
    axis.fracMinusOne[k] = f - 1.0f;
    axis.ease[k] = stb__perlin_ease(f);
  }
  return axis;
}

// The gradient of each of the eight corners of the sixteen columns' cells in one lattice row.
struct StbRowGradients {
  std::array<std::array<float, kTile>, 8> gx, gy, gz;  // corner index: 4 * x + 2 * y + z
};

void StbGradientsOfRow(const StbTileAxis& xs, int32_t y0, StbRowGradients& g) {
  const unsigned char* rand = stb__perlin_randtab;
  const unsigned char* gradIndex = stb__perlin_randtab_grad_idx;
  int32_t y1 = (y0 + 1) & 255;
  int32_t hashedCell = -1;  // neighbouring columns mostly share their cell
  std::array<float, 8> gx{}, gy{}, gz{};
  for (int32_t i = 0; i < kTile; ++i) {
    if (xs.cell[i] != hashedCell) {
      hashedCell = xs.cell[i];
      int32_t x0 = xs.cell[i];
      int32_t x1 = (x0 + 1) & 255;
      int32_t r0 = rand[x0], r1 = rand[x1];
      const int32_t r[4] = {rand[r0 + y0], rand[r0 + y1], rand[r1 + y0], rand[r1 + y1]};
      for (int32_t c = 0; c < 8; ++c) {
        int idx = gradIndex[r[c >> 1] + (c & 1)];  // z0 = 0, z1 = 1
        gx[c] = stb__perlin_grad(idx, 1.0f, 0.0f, 0.0f);
        gy[c] = stb__perlin_grad(idx, 0.0f, 1.0f, 0.0f);
        gz[c] = stb__perlin_grad(idx, 0.0f, 0.0f, 1.0f);
      }
    }
    for (int32_t c = 0; c < 8; ++c) {
      g.gx[c][i] = gx[c];
      g.gy[c][i] = gy[c];
      g.gz[c][i] = gz[c];
    }
  }
}

void StbOctaveRow(const StbTileAxis& xs, const StbRowGradients& g, float y, float yMinusOne, float v, float amplitude,
                  uint32_t* sums) {
  const float z = 0.0f, zMinusOne = -1.0f, w = stb__perlin_ease(z);
  auto dot = [&](int32_t c, int32_t i, float px, float py, float pz) {
    return g.gx[c][i] * px + g.gy[c][i] * py + g.gz[c][i] * pz;
  };
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  std::array<float, kTile> unit;
  for (int32_t i = 0; i < kTile; ++i) {
    float x = xs.frac[i], xMinusOne = xs.fracMinusOne[i];
    float n00 = lerp(dot(0, i, x, y, z), dot(1, i, x, y, zMinusOne), w);
    float n01 = lerp(dot(2, i, x, yMinusOne, z), dot(3, i, x, yMinusOne, zMinusOne), w);
    float n10 = lerp(dot(4, i, xMinusOne, y, z), dot(5, i, xMinusOne, y, zMinusOne), w);
    float n11 = lerp(dot(6, i, xMinusOne, yMinusOne, z), dot(7, i, xMinusOne, yMinusOne, zMinusOne), w);
    float n = lerp(lerp(n00, n01, v), lerp(n10, n11, v), xs.ease[i]);
    unit[i] = n * 0.5f + 0.5f;
  }
  for (int32_t i = 0; i < kTile; ++i) sums[i] += static_cast<uint32_t>(noise::RoundSmallHalfEven(unit[i] * amplitude));
}

// StbOctaveSum for a tile through the split above; octaves too large for the branch-free rounding
// go column by column.
void StbSplitOctaveTile(int32_t x0, int32_t z0, const TerrainSettings& s,
                        std::span<int32_t, kTerrainTileColumns> out) {
  std::array<uint32_t, kTerrainTileColumns> sums{};
  StbRowGradients g;
  for (int32_t octave = 1; octave <= s.octaves; ++octave) {
    noise::OctaveScale scale = noise::ScaleOfOctave(octave, s.frequency, 1.0f);
    std::array<float, kTile> us = StbTileCoordinates(x0, s.seed, scale.frequency);
    std::array<float, kTile> vs = StbTileCoordinates(z0, s.seed, scale.frequency);
    if (!(std::fabs(scale.amplitude) < noise::kSmallRound)) {
      for (int32_t k = 0; k < kTerrainTileColumns; ++k) {
        sums[k] += static_cast<uint32_t>(StbOctaveValue(us[k % kTile], vs[k / kTile], scale.amplitude));
      }
      continue;
    }
    StbTileAxis xs = SplitStbAxis(us);
    StbTileAxis zs = SplitStbAxis(vs);
    int32_t hashedRow = -1;
    for (int32_t j = 0; j < kTile; ++j) {
      if (zs.cell[j] != hashedRow) {
        StbGradientsOfRow(xs, zs.cell[j], g);
        hashedRow = zs.cell[j];
      }
      StbOctaveRow(xs, g, zs.frac[j], zs.fracMinusOne[j], zs.ease[j], scale.amplitude, sums.data() + j * kTile);
    }
  }
  for (int32_t k = 0; k < kTerrainTileColumns; ++k) out[k] = static_cast<int32_t>(sums[k]);
}

int32_t HeightFromSum(int32_t sum, const TerrainSettings& s) {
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

using StbTileFill = void (*)(int32_t x0, int32_t z0, const TerrainSettings& s,
                             std::span<int32_t, kTerrainTileColumns> out);

// The same tiles by an stb tile filler and the same height rule.
void StbHeights(benchmark::State& state, StbTileFill fill) {
  TerrainSettings settings = BenchSettings();
  std::array<int32_t, kTerrainTileColumns> heights;
  int32_t tx = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    fill(tx * kTile, 0, settings, heights);
    for (int32_t& h : heights) h = HeightFromSum(h, settings);
    sum += heights[17];
    ++tx;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}
// stb_perlin_noise3 itself for every column of the tile.
void BM_TerrainHeightsStbPerlin(benchmark::State& state) { StbHeights(state, StbOctaveTile); }
BENCHMARK(BM_TerrainHeightsStbPerlin);
// stb's arithmetic split over the tile.
void BM_TerrainHeightsStbSplit(benchmark::State& state) { StbHeights(state, StbSplitOctaveTile); }
BENCHMARK(BM_TerrainHeightsStbSplit);

// The tiles of a loaded area as it grows, one new tile per iteration: a band 64 tiles wide, one
// row of tiles after the other, so a shore cell's neighbour tile is mostly one that is visited
// anyway. keep(rect) is called as each row of tiles starts, with the rows near it (the world
// generator cuts the memo back so when chunks go away); kind(x, z) for every column of the tile.
template <class Keep, class Kind>
void VisitGrowingBand(benchmark::State& state, Keep&& keep, Kind&& kind) {
  constexpr int32_t kBand = 64;
  int64_t visited = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    int32_t tx = static_cast<int32_t>(visited / kBand);
    int32_t tz = static_cast<int32_t>(visited % kBand);
    if (tz == 0) keep(ColumnRect{tx * kTile - 1, -1, tx * kTile + kTile, kBand * kTile});
    for (int32_t z = tz * kTile; z < (tz + 1) * kTile; ++z) {
      for (int32_t x = tx * kTile; x < (tx + 1) * kTile; ++x) sum += static_cast<int32_t>(kind(x, z));
    }
    ++visited;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTerrainTileColumns);
}

// Height and kind of the top cell of every column of a new tile, through the memo (each tile is
// filled on first touch) and the kind rule.
void BM_TerrainTopKinds(benchmark::State& state) {
  Terrain terrain;
  terrain.settings = BenchSettings();
  VisitGrowingBand(
      state, [&](const ColumnRect& near) { terrain.KeepTilesNear({&near, 1}); },
      [&](int32_t x, int32_t z) { return terrain.PredictAt(x, terrain.SampleAt(x, z, 19, 48), z); });
}
BENCHMARK(BM_TerrainTopKinds);

// The same with stb heights: the same visiting order, the same memo (HeightMemo, each tile filled
// by the stb tile filler on first touch and cut back the same way) and the same kind rule.
void StbTopKinds(benchmark::State& state, StbTileFill fill) {
  TerrainSettings settings = BenchSettings();
  HeightMemo memo;
  std::array<int32_t, kTerrainTileColumns> sums;
  auto heightAt = [&](int32_t x, int32_t z) {
    HeightMemo::Tile& tile = memo.TileAt(HeightMemo::TileOf(x), HeightMemo::TileOf(z));
    if (!tile.complete) {
      fill(tile.tx * kTile, tile.tz * kTile, settings, sums);
      memo.Complete(tile, sums);
    }
    int32_t i = HeightMemo::IndexInTile(x, z);
    if (tile.IsRemembered(i)) return tile.value[i];
    return HeightFromSum(tile.value[i], settings);
  };
  VisitGrowingBand(
      state, [&](const ColumnRect& near) { memo.KeepTilesNear({&near, 1}); },
      [&](int32_t x, int32_t z) { return KindFromHeights(settings, x, heightAt(x, z), z, heightAt(x, z), heightAt); });
}
void BM_TerrainTopKindsStbPerlin(benchmark::State& state) { StbTopKinds(state, StbOctaveTile); }
BENCHMARK(BM_TerrainTopKindsStbPerlin);
void BM_TerrainTopKindsStbSplit(benchmark::State& state) { StbTopKinds(state, StbSplitOctaveTile); }
BENCHMARK(BM_TerrainTopKindsStbSplit);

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
      for (const char* side : {"StbPerlin", "StbSplit"}) {
        double game = rates_[name];
        double stb = rates_[std::string(name) + side];
        if (game > 0.0 && stb > 0.0) {
          char line[160];
          std::snprintf(line, sizeof line, "%s: %.2f M columns/s, %s %.2f M columns/s, ratio %.2f\n", name,
                        game / 1e6, side, stb / 1e6, game / stb);
          GetOutputStream() << line;
        }
      }
    }
    GetOutputStream().flush();
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace vox

// The tiled use of stb must give what it gives column by column, or the comparison means nothing.
bool StbTileMatchesColumns() {
  vox::TerrainSettings settings = vox::BenchSettings();
  std::array<int32_t, vox::kTerrainTileColumns> tile;
  for (auto fill : {vox::StbOctaveTile, vox::StbSplitOctaveTile}) {
    for (auto [x0, z0] : {std::pair{0, 0}, {-48, 160}, {4096, -4096}, {-100000, 77777}}) {
      fill(x0, z0, settings, tile);
      for (int32_t k = 0; k < vox::kTerrainTileColumns; ++k) {
        if (tile[k] != vox::StbOctaveSum(x0 + k % vox::kTile, z0 + k / vox::kTile, settings)) return false;
      }
    }
  }
  return true;
}

int main(int argc, char** argv) {
  if (!StbTileMatchesColumns()) {
    std::fprintf(stderr, "terrain_bench: the tiled stb heights differ from the column-by-column ones\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vox::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
