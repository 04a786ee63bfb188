#include "engine/core/Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace vox {

namespace {

// std::nearbyint honours the current rounding mode, which is round-to-nearest-even unless someone
// changed it; compute halves to even explicitly so that the result never depends on that state.
// Floor of a finite value without the library call (a call is most of the cost of a rounding on
// the baseline x86-64 instruction set, which has no rounding instruction): from 2^52 on every
// double is whole, below it the conversion to int64 truncates exactly.
double FloorFinite(double value) {
  if (!(std::fabs(value) < 4503599627370496.0)) return value;
  double truncated = static_cast<double>(static_cast<int64_t>(value));
  return truncated > value ? truncated - 1.0 : truncated;
}

double RoundHalfEven(double value) {
  double floor = FloorFinite(value);
  double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  // Exactly half way (rare): the even neighbour. Halving and flooring again tells the parity
  // without the cost of a remainder.
  return FloorFinite(floor * 0.5) * 2.0 == floor ? floor : floor + 1.0;
}

template <class Int>
std::optional<Int> RoundChecked(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double rounded = RoundHalfEven(value);
  // The limits of Int as doubles: the lower one is exact, the upper one is 2^(bits-1).
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHigh = -kLow;
  if (rounded < kLow || rounded >= kHigh) return std::nullopt;
  return static_cast<Int>(rounded);
}

}  // namespace

std::optional<int32_t> RoundToIntAnyValue(double value) { return RoundChecked<int32_t>(value); }
std::optional<int64_t> RoundToInt64(double value) { return RoundChecked<int64_t>(value); }

}  // namespace vox
