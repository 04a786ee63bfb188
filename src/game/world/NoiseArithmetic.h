#pragma once
// The arithmetic of the terrain noise, shared by the one-point noise (PerlinNoise) and the tile
// kernel (OctaveTile). Both must give the same bits for every column, so every float operation
// lives here once and both paths call it in the same order.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Rounding.h"
#include "game/world/FloatLanes.h"

// No fused multiply-add in the noise: a contracted a * b + c rounds once instead of twice, so a
// peer whose compiler contracts (clang does by default, and ARM has the instruction) would build
// other worlds. GCC contracts only in GNU mode; the project builds in ISO mode.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace vox::noise {

// A fixed shuffle of 0..255 (a Fisher-Yates shuffle driven by a small LCG with a fixed seed),
// doubled so that two lookups need no wrap.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> base{};
  for (int i = 0; i < 256; ++i) base[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    uint8_t t = base[i];
    base[i] = base[j];
    base[j] = t;
  }
  std::array<uint8_t, 512> p{};
  for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  return p;
}
inline constexpr std::array<uint8_t, 512> kPermutation = MakePermutation();

// Eight gradient directions: the four diagonals and the four axes, indexed by hash & 7. A table
// instead of a switch: the hash is random, so a branch per corner would mispredict half the time.
inline constexpr float kGradX[8] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f};
inline constexpr float kGradY[8] = {1.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f};

// Beyond 2^62 (or non-finite) the cell no longer fits the integer type and the noise is 0.5: the
// terrain never asks so far out.
inline constexpr float kFar = 4.6e18f;
inline bool IsNear(float u) { return std::fabs(u) < kFar; }

// Below this magnitude a float's floor fits int32 and truncation gives it exactly.
inline constexpr float kExactFloor = 1073741824.0f;

// floor() for |v| < kExactFloor without a library call (the baseline instruction set has no
// rounding instruction) and without a branch, so a loop of it vectorises.
inline int32_t FloorNear(float v) {
  int32_t i = static_cast<int32_t>(v);
  return i - static_cast<int32_t>(v < static_cast<float>(i));
}
// The same in four lanes (a lane's comparison is -1 where it holds).
inline lanes::Ints FloorNear(lanes::Floats v) {
  lanes::Ints i = lanes::Truncate(v);
  return i + (v < lanes::ToFloats(i));
}

// floor() for the lattice cell: FloorNear, the far outside through std::floor.
inline int64_t FloorToInt(float v) {
  if (std::fabs(v) >= kExactFloor) return static_cast<int64_t>(std::floor(v));
  return FloorNear(v);
}

template <class F>
inline F Fade(F t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// One coordinate of a sample point, split into what the corners need: the lattice cell (the
// lattice repeats every 256 cells; the wrap is done on the integer cell), the offset from the
// cell's low corner and from its high corner, and the fade weight.
struct AxisSample {
  int32_t cell;
  float frac;
  float fracMinusOne;
  float fade;
};
template <class Int>
inline AxisSample SampleAxisOfCell(float u, Int c) {
  float frac = u - static_cast<float>(c);
  return {static_cast<int32_t>(c & 255), frac, frac - 1.0f, Fade(frac)};
}
inline AxisSample SampleAxis(float u) { return SampleAxisOfCell(u, FloorToInt(u)); }
// SampleAxis for |u| < kExactFloor, without a branch. The cell is the same integer as the one
// FloorToInt gives, and an int32 or an int64 of it converts to the same float.
inline AxisSample SampleAxisNear(float u) { return SampleAxisOfCell(u, FloorNear(u)); }

// The hashes of the four corners of cell (xi, yi): low/high x, low/high y.
struct CornerHashes {
  uint8_t aa, ab, ba, bb;
};
inline CornerHashes HashCorners(int32_t xi, int32_t yi) {
  const auto& p = kPermutation;
  return {p[p[xi] + yi], p[p[xi] + yi + 1], p[p[xi + 1] + yi], p[p[xi + 1] + yi + 1]};
}

// The operations below take a float or four of them (lanes::Floats): the tile kernel runs them on
// four columns at once, lane by lane the same operations as on one column.

// gradient . offset; the tile kernel computes the x part once per lattice row and adds the y part
// per row, the same two products and one sum.
template <class F>
inline F DotWithXPart(F xPart, F gy, F y) {
  return xPart + gy * y;
}
inline float Dot(float gx, float gy, float x, float y) { return DotWithXPart(gx * x, gy, y); }

inline float ClampToUnit(float unit) { return unit < 0.0f ? 0.0f : (1.0f < unit ? 1.0f : unit); }
using lanes::ClampToUnit;

// The corner values (gradient . offset) blended by the fade weights and mapped from [-1, 1] onto
// [0, 1]; with these gradients |n| stays within 1, the clamp only guards the ends. In three steps
// the tile kernel can run for different rows at once.
template <class F>
inline F Blend(F low, F high, F weight) {
  return low + weight * (high - low);
}
template <class F>
inline F UnitOfNoise(F n) {
  return ClampToUnit(n * 0.5f + 0.5f);
}
template <class F>
inline F BlendCorners(F gaa, F gba, F gab, F gbb, F sx, F sy) {
  F bottom = Blend(gaa, gba, sx);
  F top = Blend(gab, gbb, sx);
  return UnitOfNoise(Blend(bottom, top, sy));
}

// Octave values below this magnitude round with the branch-free form below.
inline constexpr float kSmallRound = 1048576.0f;

// Nearest integer, halves to even, for |v| < kSmallRound: adding 1.5 * 2^23 puts v where the
// floats are exactly the integers, so the sum itself rounds to nearest with ties to even (the
// default rounding of every float operation here) and taking the constant off again is exact.
// Three instructions and no branch; four lanes at once convert with SSE2's own rounding, the
// same integer (FloatLanes.h). It needs floats evaluated as floats.
static_assert(FLT_EVAL_METHOD == 0, "the noise needs float arithmetic without excess precision");
template <class F>
inline F RoundedSmall(F v) {
  constexpr float kIntegerFloats = 12582912.0f;
  return (v + kIntegerFloats) - kIntegerFloats;
}
inline int32_t RoundSmallHalfEven(float v) { return static_cast<int32_t>(RoundedSmall(v)); }
inline lanes::Ints RoundSmallHalfEven(lanes::Floats v) { return lanes::RoundHalfEven(v, [](lanes::Floats w) { return RoundedSmall(w); }); }

// Any octave value: small ones as above, the rest through the general RoundToInt; a non-finite
// or out-of-range octave (absurd authored values) adds nothing rather than a garbage integer.
inline int32_t RoundOctave(float v) {
  if (std::fabs(v) < kSmallRound) return RoundSmallHalfEven(v);
  return RoundToInt(v).value_or(0);
}

// Octave sums wrap as 32-bit integers (like the seed sums) instead of overflowing for absurd
// amplitudes.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The frequency and amplitude of octave i (1-based): a = 2i, not powers of two.
struct OctaveScale {
  float frequency;
  float amplitude;
};
inline OctaveScale ScaleOfOctave(int32_t i, float frequency, float amplitude) {
  float a = static_cast<float>(2 * static_cast<int64_t>(i));
  return {frequency / a, amplitude * a};
}

}  // namespace vox::noise
