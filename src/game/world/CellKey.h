#pragma once
// An integer cell of the world (a voxel is the unit cube centred on one), and its hash for the
// tables keyed by cell (player changes, solid-cell checks).
#include <cstddef>
#include <cstdint>

namespace vox {

struct CellKey {
  int32_t x, y, z;
  friend bool operator==(const CellKey&, const CellKey&) = default;
};
struct CellKeyHash {
  size_t operator()(const CellKey& c) const {
    uint64_t h = static_cast<uint32_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint32_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

}  // namespace vox
