#include "game/world/OctaveTile.h"

#include <array>
#include <bit>
#include <cstring>

#include "game/world/FloatLanes.h"
#include "game/world/NoiseArithmetic.h"
#include "game/world/Terrain.h"

namespace vox {

namespace {

using namespace noise;
constexpr int kSize = kTerrainTileSize;

constexpr int kGroups = kSize / lanes::kWidth;  // groups of four columns (or rows) in a tile

// One axis of a tile for one octave: the sixteen coordinates split as SampleAxis does.
struct TileAxis {
  bool near = true;  // false: some coordinate is far, the octave goes column by column
  alignas(16) std::array<int32_t, kSize> cell{};
  alignas(16) std::array<float, kSize> frac{};
  alignas(16) std::array<float, kSize> fracMinusOne{};
  alignas(16) std::array<float, kSize> fade{};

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
// column's x offset (the x part of the dot product, the same for every row of the lattice row),
// with the columns' fade weights; and the noise of those columns in any row of the lattice row:
// the same operations as PerlinNoise, times the amplitude, rounded.
struct ColumnGroup {
  lanes::Floats xaa, yaa, xba, yba, xab, yab, xbb, ybb, sx;

  ColumnGroup(const TileAxis& xs, int32_t yi, int at) {
    const int32_t* cell = &xs.cell[at];
    lanes::Floats gxaa, gxba, gxab, gxbb;
    if (cell[1] == cell[0] && cell[2] == cell[0] && cell[3] == cell[0]) {
      // Neighbouring columns mostly share their cell: one hash for the four.
      CornerHashes h = HashCorners(cell[0], yi);
      gxaa = lanes::Splat(kGradX[h.aa & 7]), yaa = lanes::Splat(kGradY[h.aa & 7]);
      gxba = lanes::Splat(kGradX[h.ba & 7]), yba = lanes::Splat(kGradY[h.ba & 7]);
      gxab = lanes::Splat(kGradX[h.ab & 7]), yab = lanes::Splat(kGradY[h.ab & 7]);
      gxbb = lanes::Splat(kGradX[h.bb & 7]), ybb = lanes::Splat(kGradY[h.bb & 7]);
    } else {
      for (int i = 0; i < lanes::kWidth; ++i) {
        CornerHashes h = HashCorners(cell[i], yi);
        gxaa[i] = kGradX[h.aa & 7], yaa[i] = kGradY[h.aa & 7];
        gxba[i] = kGradX[h.ba & 7], yba[i] = kGradY[h.ba & 7];
        gxab[i] = kGradX[h.ab & 7], yab[i] = kGradY[h.ab & 7];
        gxbb[i] = kGradX[h.bb & 7], ybb[i] = kGradY[h.bb & 7];
      }
    }
    const lanes::Floats frac = lanes::Load(&xs.frac[at]), fracMinusOne = lanes::Load(&xs.fracMinusOne[at]);
    xaa = gxaa * frac, xba = gxba * fracMinusOne, xab = gxab * frac, xbb = gxbb * fracMinusOne;
    sx = lanes::Load(&xs.fade[at]);
  }

  lanes::Words Octave(const RowLanes& row, lanes::Floats amplitude) const {
    lanes::Floats gaa = DotWithXPart(xaa, yaa, row.frac);
    lanes::Floats gba = DotWithXPart(xba, yba, row.frac);
    lanes::Floats gab = DotWithXPart(xab, yab, row.fracMinusOne);
    lanes::Floats gbb = DotWithXPart(xbb, ybb, row.fracMinusOne);
    lanes::Floats unit = BlendCorners(gaa, gba, gab, gbb, sx, row.fade);
    return std::bit_cast<lanes::Words>(RoundSmallHalfEven(unit * amplitude));
  }
};

// The octave for the rows first..last - 1 of the tile, which share lattice row yi. One column's
// operations are a chain of some forty cycles: kRowsAtOnce rows side by side keep the vector
// units busy. The caller made sure |amplitude| < kSmallRound, so the branch-free rounding holds.
constexpr int kRowsAtOnce = 3;
void AddOctaveRows(const TileAxis& xs, int32_t yi, const std::array<RowLanes, kSize>& rows, int first, int last,
                   float amplitude, TileSums& sums) {
  const lanes::Floats scale = lanes::Splat(amplitude);
  for (int group = 0; group < kGroups; ++group) {
    const ColumnGroup columns(xs, yi, group * lanes::kWidth);
    int j = first;
    for (; j + kRowsAtOnce <= last; j += kRowsAtOnce) {
      lanes::Words added[kRowsAtOnce];
      for (int r = 0; r < kRowsAtOnce; ++r) added[r] = columns.Octave(rows[j + r], scale);
      for (int r = 0; r < kRowsAtOnce; ++r) sums[(j + r) * kGroups + group] += added[r];
    }
    for (; j < last; ++j) sums[j * kGroups + group] += columns.Octave(rows[j], scale);
  }
}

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
  // Rows in the same lattice row share their corner gradients.
  for (int first = 0; first < kSize;) {
    int last = first + 1;
    while (last < kSize && zs.cell[last] == zs.cell[first]) ++last;
    AddOctaveRows(xs, zs.cell[first], rows, first, last, s.amplitude, sums);
    first = last;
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
