#pragma once
// The rectangle of columns a map shows: "X0,Z0,X1,Z1", both corners included, in either order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

struct MapRegion {
  static constexpr int64_t kMaxSide = 16384;  // columns on a side; more is refused

  int32_t minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  int64_t Width() const { return int64_t{maxX} - minX + 1; }
  int64_t Depth() const { return int64_t{maxZ} - minZ + 1; }
};

// Four 32-bit integers separated by commas, nothing else. nullopt, with the reason in `error`, for
// any other text or a side longer than kMaxSide columns.
std::optional<MapRegion> ParseRegion(std::string_view text, std::string& error);

}  // namespace vox
