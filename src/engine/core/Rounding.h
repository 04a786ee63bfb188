#pragma once
// Rounding to integers: always to the nearest integer with halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). A NaN, an infinity or a value outside the target range is refused (nullopt), never
// converted: values that come from the network go through here before any integer math.
#include <cstdint>
#include <optional>

namespace vox {

// The general case of RoundToInt.
std::optional<int32_t> RoundToIntAnyValue(double value);

// Inline with a shortcut for whole numbers in range, which need no rounding: the world rounds
// every voxel's coordinates when it is made, and they are whole.
inline std::optional<int32_t> RoundToInt(double value) {
  if (value >= -2147483648.0 && value < 2147483648.0) {  // false for NaN
    const auto truncated = static_cast<int32_t>(value);
    if (static_cast<double>(truncated) == value) return truncated;
  }
  return RoundToIntAnyValue(value);
}
std::optional<int64_t> RoundToInt64(double value);

}  // namespace vox
