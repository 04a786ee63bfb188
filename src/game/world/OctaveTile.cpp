#include "game/world/OctaveTile.h"

#include <array>

#include "game/world/NoiseArithmetic.h"
#include "game/world/Terrain.h"

namespace vox {

namespace {

using namespace noise;
constexpr int kSize = kTerrainTileSize;

// One axis of a tile for one octave: the sixteen coordinates split as SampleAxis does.
struct TileAxis {
  bool near = true;  // false: some coordinate is far, the octave goes column by column
  std::array<int32_t, kSize> cell{};
  std::array<float, kSize> frac{};
  std::array<float, kSize> fracMinusOne{};
  std::array<float, kSize> fade{};

  void Set(int i, const AxisSample& s) {
    cell[i] = s.cell;
    frac[i] = s.frac;
    fracMinusOne[i] = s.fracMinusOne;
    fade[i] = s.fade;
  }
};

TileAxis SampleTileAxis(int32_t origin, int32_t seed, float frequency) {
  TileAxis axis;
  std::array<float, kSize> u;
  for (int i = 0; i < kSize; ++i) u[i] = static_cast<float>(WrappingAdd(WrappingAdd(origin, i), seed)) * frequency;
  // The usual case, every coordinate within the branch-free floor: one loop the compiler
  // vectorises. (The comparison is false for NaN.)
  bool exact = true;
  for (int i = 0; i < kSize; ++i) exact &= std::fabs(u[i]) < kExactFloor;
  if (exact) {
    for (int i = 0; i < kSize; ++i) axis.Set(i, SampleAxisNear(u[i]));
    return axis;
  }
  for (int i = 0; i < kSize; ++i) {
    if (!IsNear(u[i])) {
      axis.near = false;
      return axis;
    }
    axis.Set(i, SampleAxis(u[i]));
  }
  return axis;
}

// The corner gradients of the sixteen columns of one lattice row, as arrays the column loop reads
// in step: the y components, and the x components already times the column's x offset (the x part
// of the dot product, the same for every row of the lattice row).
struct RowGradients {
  std::array<float, kSize> xaa, yaa, xba, yba, xab, yab, xbb, ybb;
};

void GradientsOfRow(const TileAxis& xs, int32_t yi, RowGradients& g) {
  // Neighbouring columns mostly share their cell: one hash per run of columns in the same cell.
  for (int start = 0; start < kSize;) {
    int end = start + 1;
    while (end < kSize && xs.cell[end] == xs.cell[start]) ++end;
    CornerHashes h = HashCorners(xs.cell[start], yi);
    const float xaa = kGradX[h.aa & 7], yaa = kGradY[h.aa & 7], xba = kGradX[h.ba & 7], yba = kGradY[h.ba & 7];
    const float xab = kGradX[h.ab & 7], yab = kGradY[h.ab & 7], xbb = kGradX[h.bb & 7], ybb = kGradY[h.bb & 7];
    for (int i = start; i < end; ++i) {
      g.xaa[i] = xaa * xs.frac[i];
      g.yaa[i] = yaa;
      g.xba[i] = xba * xs.fracMinusOne[i];
      g.yba[i] = yba;
      g.xab[i] = xab * xs.frac[i];
      g.yab[i] = yab;
      g.xbb[i] = xbb * xs.fracMinusOne[i];
      g.ybb[i] = ybb;
    }
    start = end;
  }
}

// The same operations as PerlinNoise, times the amplitude, rounded, for the sixteen columns of one
// row. The caller made sure |amplitude| < kSmallRound, so the branch-free rounding holds. Two
// loops: with the clamp's selects and the product in one loop GCC keeps a branch (the product
// could trap) and vectorises neither.
void AddOctaveRow(const TileAxis& xs, const RowGradients& g, float fy, float fyMinusOne, float sy, float amplitude,
                  uint32_t* sums) {
  std::array<float, kSize> unit;
  for (int i = 0; i < kSize; ++i) {
    float gaa = DotWithXPart(g.xaa[i], g.yaa[i], fy);
    float gba = DotWithXPart(g.xba[i], g.yba[i], fy);
    float gab = DotWithXPart(g.xab[i], g.yab[i], fyMinusOne);
    float gbb = DotWithXPart(g.xbb[i], g.ybb[i], fyMinusOne);
    unit[i] = BlendCorners(gaa, gba, gab, gbb, xs.fade[i], sy);
  }
  for (int i = 0; i < kSize; ++i) sums[i] += static_cast<uint32_t>(RoundSmallHalfEven(unit[i] * amplitude));
}

// One octave over the tile; false when a coordinate is far or the amplitude is too large for the
// branch-free rounding (absurd authored values), and nothing was added.
bool AddOctaveByRows(int32_t x0, int32_t z0, int32_t seed, OctaveScale s,
                     std::array<uint32_t, kTerrainTileColumns>& sums) {
  if (!(std::fabs(s.amplitude) < kSmallRound)) return false;
  TileAxis xs = SampleTileAxis(x0, seed, s.frequency);
  if (!xs.near) return false;
  TileAxis zs = SampleTileAxis(z0, seed, s.frequency);
  if (!zs.near) return false;
  RowGradients g;
  int32_t hashedRow = -1;  // lattice rows are 0..255
  for (int j = 0; j < kSize; ++j) {
    if (zs.cell[j] != hashedRow) {
      GradientsOfRow(xs, zs.cell[j], g);
      hashedRow = zs.cell[j];
    }
    AddOctaveRow(xs, g, zs.frac[j], zs.fracMinusOne[j], zs.fade[j], s.amplitude, sums.data() + j * kSize);
  }
  return true;
}

void AddOctaveByColumns(int32_t x0, int32_t z0, int32_t seed, OctaveScale s,
                        std::array<uint32_t, kTerrainTileColumns>& sums) {
  for (int j = 0; j < kSize; ++j) {
    for (int i = 0; i < kSize; ++i) {
      float value = Noise(WrappingAdd(x0, i), WrappingAdd(z0, j), seed, s.frequency, s.amplitude);
      sums[j * kSize + i] += static_cast<uint32_t>(RoundOctave(value));
    }
  }
}

}  // namespace

void OctaveTile(int32_t x0, int32_t z0, int32_t seed, float frequency, float amplitude, int32_t n,
                std::span<int32_t, kTerrainTileColumns> out) {
  std::array<uint32_t, kTerrainTileColumns> sums{};
  for (int32_t i = 1; i <= n; ++i) {
    OctaveScale s = ScaleOfOctave(i, frequency, amplitude);
    if (!AddOctaveByRows(x0, z0, seed, s, sums)) AddOctaveByColumns(x0, z0, seed, s, sums);
  }
  for (int k = 0; k < kTerrainTileColumns; ++k) out[k] = static_cast<int32_t>(sums[k]);
}

}  // namespace vox
