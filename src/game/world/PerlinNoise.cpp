#include "game/world/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vox {

namespace {

// A fixed shuffle of 0..255 (a Fisher-Yates shuffle driven by a small LCG with a fixed seed),
// doubled so that two lookups need no wrap.
struct Permutation {
  std::array<uint8_t, 512> p{};
  Permutation() {
    std::array<uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<uint8_t>(i);
    uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
      std::swap(base[i], base[j]);
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  }
};

const Permutation kPermutation;

// Eight gradient directions: the four diagonals and the four axes. A table instead of a switch:
// the hash is random, so a branch per corner would mispredict half the time.
constexpr float kGradX[8] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f};
constexpr float kGradY[8] = {1.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f};

inline float Gradient(uint8_t hash, float x, float y) { return kGradX[hash & 7] * x + kGradY[hash & 7] * y; }

// floor() for the lattice cell without a library call (the baseline instruction set has no
// rounding instruction); exact for |v| < 2^30, the far outside goes through std::floor.
inline int64_t FloorToInt(float v) {
  if (std::fabs(v) >= 1073741824.0f) return static_cast<int64_t>(std::floor(v));
  int32_t i = static_cast<int32_t>(v);
  return i - (v < static_cast<float>(i) ? 1 : 0);
}

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float PerlinNoise(float u, float v) {
  // Non-finite, or beyond 2^62 where the cell no longer fits the integer type: the terrain never
  // asks so far out.
  constexpr float kFar = 4.6e18f;
  if (!(std::fabs(u) < kFar) || !(std::fabs(v) < kFar)) return 0.5f;
  int64_t cu = FloorToInt(u);
  int64_t cv = FloorToInt(v);
  // The lattice repeats every 256 cells; the wrap is done on the integer cell.
  int xi = static_cast<int>(cu & 255);
  int yi = static_cast<int>(cv & 255);
  float x = u - static_cast<float>(cu);
  float y = v - static_cast<float>(cv);
  const auto& p = kPermutation.p;
  uint8_t aa = p[p[xi] + yi];
  uint8_t ab = p[p[xi] + yi + 1];
  uint8_t ba = p[p[xi + 1] + yi];
  uint8_t bb = p[p[xi + 1] + yi + 1];
  float sx = Fade(x);
  float sy = Fade(y);
  float gaa = Gradient(aa, x, y);
  float gab = Gradient(ab, x, y - 1.0f);
  float bottom = gaa + sx * (Gradient(ba, x - 1.0f, y) - gaa);
  float top = gab + sx * (Gradient(bb, x - 1.0f, y - 1.0f) - gab);
  float n = bottom + sy * (top - bottom);
  // With these gradients |n| stays within 1: map [-1, 1] onto [0, 1].
  return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace vox
