#pragma once
// Rounding to integers: always to the nearest integer with halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). A NaN, an infinity or a value outside the target range is refused (nullopt), never
// converted: values that come from the network go through here before any integer math.
#include <cstdint>
#include <optional>

namespace vox {

std::optional<int32_t> RoundToInt(double value);
std::optional<int64_t> RoundToInt64(double value);

}  // namespace vox
