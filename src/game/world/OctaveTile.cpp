#include "game/world/OctaveTile.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "game/world/FloatLanes.h"
#include "game/world/NoiseArithmetic.h"
#include "game/world/Terrain.h"

namespace vox {

namespace {

using namespace noise;
constexpr int kSize = kTerrainTileSize;

constexpr int kGroups = kSize / lanes::kWidth;  // groups of four columns (or rows) in a tile

// One axis of a tile for one octave: the sixteen coordinates split as SampleAxis does.
// The arrays are filled by SampleTileAxis unless near is false (then nobody reads them): no
// zeroing first, it costs as much as the split itself.
struct TileAxis {
  bool near = true;  // false: some coordinate is far, the octave goes column by column
  alignas(16) std::array<int32_t, kSize> cell;
  alignas(16) std::array<float, kSize> frac;
  alignas(16) std::array<float, kSize> fracMinusOne;
  alignas(16) std::array<float, kSize> fade;

  void Set(int i, const AxisSample& s) {
    cell[i] = s.cell;
    frac[i] = s.frac;
    fracMinusOne[i] = s.fracMinusOne;
    fade[i] = s.fade;
  }
};

TileAxis SampleTileAxis(int32_t origin, int32_t seed, float frequency) {
  TileAxis axis;
  // (origin + i) + seed, wrapping: the order of the wrapping sums does not change them.
  const uint32_t first = static_cast<uint32_t>(origin) + static_cast<uint32_t>(seed);
  std::array<lanes::Floats, kGroups> u;
  lanes::Ints exact = ~lanes::Ints{};
  for (int g = 0; g < kGroups; ++g) {
    lanes::Words column = lanes::Words{0, 1, 2, 3} + (first + static_cast<uint32_t>(g * lanes::kWidth));
    u[g] = lanes::ToFloats(std::bit_cast<lanes::Ints>(column)) * frequency;
    exact &= lanes::Abs(u[g]) < kExactFloor;  // false for NaN
  }
  // The usual case, every coordinate within the branch-free floor: four columns at a time.
  if (lanes::All(exact)) {
    for (int g = 0; g < kGroups; ++g) {
      lanes::Ints cell = FloorNear(u[g]);
      lanes::Floats frac = u[g] - lanes::ToFloats(cell);
      lanes::Store(&axis.cell[g * lanes::kWidth], cell & 255);
      lanes::Store(&axis.frac[g * lanes::kWidth], frac);
      lanes::Store(&axis.fracMinusOne[g * lanes::kWidth], frac - 1.0f);
      lanes::Store(&axis.fade[g * lanes::kWidth], Fade(frac));
    }
    return axis;
  }
  for (int i = 0; i < kSize; ++i) {
    float ui = u[i / lanes::kWidth][i % lanes::kWidth];
    if (!IsNear(ui)) {
      axis.near = false;
      return axis;
    }
    axis.Set(i, SampleAxis(ui));
  }
  return axis;
}

// One row's part of the noise: its offsets from the lattice row's low and high edge and its fade
// weight, in every lane.
struct RowLanes {
  lanes::Floats frac, fracMinusOne, fade;
};

using TileSums = std::array<lanes::Words, kTerrainTileColumns / lanes::kWidth>;

// The corner gradients of four columns in one lattice row, the x components already times the
// column's x offset (the x part of the dot product, the same for every row of the lattice row).
struct ColumnGradients {
  lanes::Floats xaa, yaa, xba, yba, xab, yab, xbb, ybb;
};

ColumnGradients GradientsOfColumns(const TileAxis& xs, int32_t yi, int at) {
  const int32_t* cell = &xs.cell[at];
  ColumnGradients g;
  lanes::Floats gxaa, gxba, gxab, gxbb;
  if (cell[1] == cell[0] && cell[2] == cell[0] && cell[3] == cell[0]) {
    // Neighbouring columns mostly share their cell: one hash for the four.
    CornerHashes h = HashCorners(cell[0], yi);
    gxaa = lanes::Splat(kGradX[h.aa & 7]), g.yaa = lanes::Splat(kGradY[h.aa & 7]);
    gxba = lanes::Splat(kGradX[h.ba & 7]), g.yba = lanes::Splat(kGradY[h.ba & 7]);
    gxab = lanes::Splat(kGradX[h.ab & 7]), g.yab = lanes::Splat(kGradY[h.ab & 7]);
    gxbb = lanes::Splat(kGradX[h.bb & 7]), g.ybb = lanes::Splat(kGradY[h.bb & 7]);
  } else {
    for (int i = 0; i < lanes::kWidth; ++i) {
      CornerHashes h = HashCorners(cell[i], yi);
      gxaa[i] = kGradX[h.aa & 7], g.yaa[i] = kGradY[h.aa & 7];
      gxba[i] = kGradX[h.ba & 7], g.yba[i] = kGradY[h.ba & 7];
      gxab[i] = kGradX[h.ab & 7], g.yab[i] = kGradY[h.ab & 7];
      gxbb[i] = kGradX[h.bb & 7], g.ybb[i] = kGradY[h.bb & 7];
    }
  }
  const lanes::Floats frac = lanes::Load(&xs.frac[at]), fracMinusOne = lanes::Load(&xs.fracMinusOne[at]);
  g.xaa = gxaa * frac, g.xba = gxba * fracMinusOne, g.xab = gxab * frac, g.xbb = gxbb * fracMinusOne;
  return g;
}

// The octave for one group of four columns over the sixteen rows of the tile: the same operations
// as PerlinNoise, times the amplitude, rounded. A row's operations are a chain of some forty
// cycles in four steps (the corner dots, the blend along x, the blend along z, the rounding); the
// rows go through the steps as a pipeline, each step of a row next to the following step of the
// row kLag before it, so the processor finds each operation's inputs ready instead of filling up
// with waiting ones.
// gradients[j] is the lattice row of row j. The caller made sure |amplitude| < kSmallRound, so
// the branch-free rounding holds.
class GroupPipeline {
 public:
  GroupPipeline(const std::array<const ColumnGradients*, kSize>& gradients, const std::array<RowLanes, kSize>& rows,
                lanes::Floats sx, lanes::Floats amplitude, int group, TileSums& sums)
      : gradients_(gradients), rows_(rows), sx_(sx), amplitude_(amplitude), group_(group), sums_(sums) {}

  void Run() { RunSteps(std::make_integer_sequence<int, kSize + 3 * kLag>{}); }

 private:
  static constexpr int kLag = 2;  // time steps between one step of a row and its next
  static constexpr int kKept = kLag + 1;  // rows whose results of a step are alive at once

  template <int... step>
  void RunSteps(std::integer_sequence<int, step...>) {
    (Step<step>(), ...);
  }
  // Time step t: rounding of row t - 3 * kLag, z blend of row t - 2 * kLag, x blend of row
  // t - kLag, dots of row t.
  template <int t>
  void Step() {
    if constexpr (constexpr int j = t - 3 * kLag; j >= 0 && j < kSize) {
      sums_[j * kGroups + group_] += std::bit_cast<lanes::Words>(RoundSmallHalfEven(unit_[j % kKept] * amplitude_));
    }
    if constexpr (constexpr int j = t - 2 * kLag; j >= 0 && j < kSize) {
      unit_[j % kKept] = UnitOfNoise(Blend(bottom_[j % kKept], top_[j % kKept], rows_[j].fade));
    }
    if constexpr (constexpr int j = t - kLag; j >= 0 && j < kSize) {
      bottom_[j % kKept] = Blend(gaa_[j % kKept], gba_[j % kKept], sx_);
      top_[j % kKept] = Blend(gab_[j % kKept], gbb_[j % kKept], sx_);
    }
    if constexpr (t < kSize) {
      constexpr int k = t % kKept;
      const ColumnGradients& g = *gradients_[t];
      const RowLanes& row = rows_[t];
      gaa_[k] = DotWithXPart(g.xaa, g.yaa, row.frac);
      gba_[k] = DotWithXPart(g.xba, g.yba, row.frac);
      gab_[k] = DotWithXPart(g.xab, g.yab, row.fracMinusOne);
      gbb_[k] = DotWithXPart(g.xbb, g.ybb, row.fracMinusOne);
    }
  }

  const std::array<const ColumnGradients*, kSize>& gradients_;
  const std::array<RowLanes, kSize>& rows_;
  const lanes::Floats sx_, amplitude_;
  const int group_;
  TileSums& sums_;
  // Each step's results for the rows between it and the next step.
  lanes::Floats gaa_[kKept], gba_[kKept], gab_[kKept], gbb_[kKept], bottom_[kKept], top_[kKept], unit_[kKept];
};

// One octave over the tile; false when a coordinate is far or the amplitude is too large for the
// branch-free rounding (absurd authored values), and nothing was added.
bool AddOctaveByRows(int32_t x0, int32_t z0, int32_t seed, OctaveScale s, TileSums& sums) {
  if (!(std::fabs(s.amplitude) < kSmallRound)) return false;
  TileAxis xs = SampleTileAxis(x0, seed, s.frequency);
  if (!xs.near) return false;
  TileAxis zs = SampleTileAxis(z0, seed, s.frequency);
  if (!zs.near) return false;
  std::array<RowLanes, kSize> rows;
  for (int j = 0; j < kSize; ++j) {
    rows[j] = {lanes::Splat(zs.frac[j]), lanes::Splat(zs.fracMinusOne[j]), lanes::Splat(zs.fade[j])};
  }
  const lanes::Floats amplitude = lanes::Splat(s.amplitude);
  std::array<ColumnGradients, kSize> latticeRows;  // one per run of rows in the same lattice row
  std::array<const ColumnGradients*, kSize> gradientsOfRow;
  for (int group = 0; group < kGroups; ++group) {
    const int at = group * lanes::kWidth;
    for (int first = 0, run = 0; first < kSize; ++run) {
      latticeRows[run] = GradientsOfColumns(xs, zs.cell[first], at);
      int last = first;
      while (last < kSize && zs.cell[last] == zs.cell[first]) gradientsOfRow[last++] = &latticeRows[run];
      first = last;
    }
    GroupPipeline(gradientsOfRow, rows, lanes::Load(&xs.fade[at]), amplitude, group, sums).Run();
  }
  return true;
}

void AddOctaveByColumns(int32_t x0, int32_t z0, int32_t seed, OctaveScale s, TileSums& sums) {
  for (int j = 0; j < kSize; ++j) {
    for (int i = 0; i < kSize; ++i) {
      float value = Noise(WrappingAdd(x0, i), WrappingAdd(z0, j), seed, s.frequency, s.amplitude);
      sums[(j * kSize + i) / lanes::kWidth][i % lanes::kWidth] += static_cast<uint32_t>(RoundOctave(value));
    }
  }
}

}  // namespace

void OctaveTile(int32_t x0, int32_t z0, int32_t seed, float frequency, float amplitude, int32_t n,
                std::span<int32_t, kTerrainTileColumns> out) {
  TileSums sums{};
  for (int32_t i = 1; i <= n; ++i) {
    OctaveScale s = ScaleOfOctave(i, frequency, amplitude);
    if (!AddOctaveByRows(x0, z0, seed, s, sums)) AddOctaveByColumns(x0, z0, seed, s, sums);
  }
  // Lane i of sums[k] is column 4 * k + i of the tile: the layout of out.
  static_assert(sizeof(sums) == kTerrainTileColumns * sizeof(int32_t));
  std::memcpy(out.data(), sums.data(), sizeof(sums));
}

}  // namespace vox
