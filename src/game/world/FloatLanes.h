#pragma once
// Four floats (or four 32-bit integers) in one vector register, for the terrain's tile kernel. The
// compiler's vector extension, not an instruction set's intrinsics: the same source gives SSE2 on
// x86-64 and NEON on ARM, and each operator is the lane-wise IEEE operation of its scalar form, so
// a lane gives the bits the scalar arithmetic gives (see NoiseArithmetic.h).
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vox::lanes {

using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using Words = uint32_t __attribute__((vector_size(16)));
inline constexpr int kWidth = 4;

inline Floats Splat(float v) { return Floats{v, v, v, v}; }
inline Floats Load(const float* p) {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }
inline void Store(int32_t* p, Ints v) { std::memcpy(p, &v, sizeof v); }

// unit < 0 ? 0 : (1 < unit ? 1 : unit) in each lane, for -0 and NaN as well. SSE's max and min are
// that select exactly (each returns its second operand when its comparison is false); elsewhere
// the comparisons' lane masks pick the lanes.
inline Floats ClampToUnit(Floats unit) {
#if defined(__SSE2__)
  return _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), unit));
#else
  Ints low = ~(unit < Floats{}) & std::bit_cast<Ints>(unit);
  Ints above = Splat(1.0f) < std::bit_cast<Floats>(low);
  return std::bit_cast<Floats>((above & std::bit_cast<Ints>(Splat(1.0f))) | (~above & low));
#endif
}

inline Ints Truncate(Floats v) { return __builtin_convertvector(v, Ints); }
inline Floats ToFloats(Ints v) { return __builtin_convertvector(v, Floats); }
inline Floats Abs(Floats v) { return std::bit_cast<Floats>(std::bit_cast<Ints>(v) & 0x7fffffff); }
// Whether every lane of a comparison's result holds.
inline bool All(Ints mask) {
#if defined(__SSE2__)
  return _mm_movemask_ps(std::bit_cast<Floats>(mask)) == 0xf;
#else
  return (mask[0] & mask[1] & mask[2] & mask[3]) == -1;
#endif
}

// Each lane to the nearest integer, halves to even, for lanes of magnitude below 2^20. SSE2 has
// that conversion (in the default rounding mode, which every float operation of the noise relies
// on); elsewhere rounded(v) must give floats that hold those integers, which are then converted
// exactly.
template <class Rounded>
inline Ints RoundHalfEven(Floats v, [[maybe_unused]] Rounded&& rounded) {
#if defined(__SSE2__)
  return std::bit_cast<Ints>(_mm_cvtps_epi32(v));
#else
  return __builtin_convertvector(rounded(v), Ints);
#endif
}

}  // namespace vox::lanes
