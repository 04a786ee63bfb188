/*
 * Parses the region text one comma-separated piece at a time, then orders the corners and checks
 * the size.
 */
#include "MapRegion.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vox {

std::optional<MapRegion> ParseRegion(std::string_view text, std::string& error) {
  const std::string shape = "use X0,Z0,X1,Z1 with four integers, e.g. -128,-128,127,127";
  std::array<int32_t, 4> values{};
  size_t at = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // The last piece runs to the end of the text, so a fifth number lands in it and is refused
    // because from_chars stops at the comma.
    const size_t comma = i + 1 < values.size() ? text.find(',', at) : text.size();
    if (comma == std::string_view::npos) {
      error = "bad --region \"" + std::string(text) + "\" (" + shape + ")";
      return std::nullopt;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + comma;
    const auto [end, result] = std::from_chars(first, last, values[i]);
    // The end check refuses trailing characters such as "12x"; a number outside 32 bits fails
    // through `result`.
    if (first == last || result != std::errc() || end != last) {
      error = "bad --region \"" + std::string(text) + "\" (" + shape + ")";
      return std::nullopt;
    }
    at = comma + 1;
  }
  MapRegion region;
  // "5,0,-3,9" gives x from -3 to 5, a width of 9 because both ends count.
  region.minX = std::min(values[0], values[2]);
  region.maxX = std::max(values[0], values[2]);
  region.minZ = std::min(values[1], values[3]);
  region.maxZ = std::max(values[1], values[3]);
  if (region.Width() > MapRegion::kMaxSide || region.Depth() > MapRegion::kMaxSide) {
    error = "--region " + std::string(text) + " is " + std::to_string(region.Width()) + " x " +
            std::to_string(region.Depth()) + " columns; at most " + std::to_string(MapRegion::kMaxSide) +
            " on a side";
    return std::nullopt;
  }
  return region;
}

}  // namespace vox
