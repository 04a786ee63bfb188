#pragma once
// Numbers of authored JSON read as the type a field holds. A plain conversion of a value the type
// cannot hold is undefined (a double beyond int's or float's range) or silently wrong (a large
// integer narrowed to 32 bits), so such a value is refused here, with the field's name:
//   - integer T: a whole number within T's range (5 and 5.0 alike); a fraction or a number out of
//     range throws nlohmann::json::out_of_range;
//   - floating T: any number, integers too, within T's range; a finite one beyond it throws
//     nlohmann::json::out_of_range;
//   - anything but a number throws nlohmann::json::type_error.
// Both are nlohmann::json::exception, which the loaders already turn into their own errors.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace vox {

template <typename T>
concept JsonNumberType = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <JsonNumberType T>
T JsonNumber(const nlohmann::json& value, const std::string& name) {
  using Limits = std::numeric_limits<T>;
  if (!value.is_number()) {
    throw nlohmann::json::type_error::create(302, "\"" + name + "\" must be a number, not " + value.type_name(),
                                             &value);
  }
  if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) {
      if (std::in_range<T>(value.get<uint64_t>())) return static_cast<T>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
      if (std::in_range<T>(value.get<int64_t>())) return static_cast<T>(value.get<int64_t>());
    } else {
      // Both bounds are exact in a double: the lowest is 0 or minus a power of two, and max + 1.0
      // is the power of two past the highest (for 64-bit types max itself rounds up to it).
      const double number = value.get<double>();
      if (std::isfinite(number) && number == std::trunc(number) && number >= static_cast<double>(Limits::lowest()) &&
          number < static_cast<double>(Limits::max()) + 1.0) {
        return static_cast<T>(number);
      }
    }
    throw nlohmann::json::out_of_range::create(406,
                                               "\"" + name + "\" must be a whole number from " +
                                                   std::to_string(Limits::lowest()) + " to " +
                                                   std::to_string(Limits::max()) + ", not " + value.dump(),
                                               &value);
  } else {
    if (value.is_number_float()) {
      const double number = value.get<double>();
      if (std::isfinite(number) && std::abs(number) > static_cast<double>(Limits::max())) {
        throw nlohmann::json::out_of_range::create(
            406, "\"" + name + "\" is beyond the range of a float: " + value.dump(), &value);
      }
    }
    return value.get<T>();
  }
}

// The number under `key` of an authored object, or `fallback` when the object has no such key.
template <JsonNumberType T>
T JsonNumberOr(const nlohmann::json& object, const std::string& key, T fallback) {
  if (!object.is_object()) {
    throw nlohmann::json::type_error::create(306, "cannot read \"" + key + "\" of " + std::string(object.type_name()),
                                             &object);
  }
  const auto it = object.find(key);
  return it == object.end() ? fallback : JsonNumber<T>(*it, key);
}

}  // namespace vox
