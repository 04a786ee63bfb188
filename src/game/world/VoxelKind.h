#pragma once
// The kinds of voxel the world knows, and the tags that name them: on the voxel templates, in the
// world file and in the map tool's output. Air is the absence of a voxel.
//
// kVoxelKindRows is the one list of kinds: a new kind is an enumerator and its row here (the
// static_asserts below keep the two in step), its templates and art, and its place in the terrain
// rule. Every table indexed by kind takes its size from kVoxelKindCount.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vox {

// End is not a kind: it only counts the enumerators, so one without a row does not compile.
enum class VoxelKind : uint8_t { Air, Snow, Stone, Water, Sand, Grass, Dirt, Wood, Leaves, End };

struct VoxelKindRow {
  VoxelKind kind;
  std::string_view tag;
};

// In enum order, Air first; the world file writes "Air" for an emptied cell.
inline constexpr std::array kVoxelKindRows = {
    VoxelKindRow{VoxelKind::Air, "Air"},           VoxelKindRow{VoxelKind::Snow, "VoxelSnow"},
    VoxelKindRow{VoxelKind::Stone, "VoxelStone"},  VoxelKindRow{VoxelKind::Water, "VoxelWater"},
    VoxelKindRow{VoxelKind::Sand, "VoxelSand"},    VoxelKindRow{VoxelKind::Grass, "VoxelGrass"},
    VoxelKindRow{VoxelKind::Dirt, "VoxelDirt"},    VoxelKindRow{VoxelKind::Wood, "VoxelWood"},
    VoxelKindRow{VoxelKind::Leaves, "VoxelLeaves"},
};

// Every kind, Air included: the size of the tables indexed by kind.
inline constexpr size_t kVoxelKindCount = kVoxelKindRows.size();

namespace voxel_kind_rows {
constexpr bool RowsFollowTheEnum() {
  for (size_t i = 0; i < kVoxelKindCount; ++i) {
    if (static_cast<size_t>(kVoxelKindRows[i].kind) != i) return false;
  }
  return true;
}
constexpr std::array<VoxelKind, kVoxelKindCount - 1> KindsWithoutAir() {
  std::array<VoxelKind, kVoxelKindCount - 1> kinds{};
  for (size_t i = 1; i < kVoxelKindCount; ++i) kinds[i - 1] = kVoxelKindRows[i].kind;
  return kinds;
}
}  // namespace voxel_kind_rows

static_assert(voxel_kind_rows::RowsFollowTheEnum(), "row i of kVoxelKindRows is the enumerator of value i");
static_assert(kVoxelKindRows.front().kind == VoxelKind::Air && kVoxelKindRows.front().tag == "Air");
static_assert(kVoxelKindCount == static_cast<size_t>(VoxelKind::End), "every enumerator before End needs its row");

// The kinds that stand for a voxel, in enum order.
inline constexpr std::array<VoxelKind, kVoxelKindCount - 1> kVoxelKinds = voxel_kind_rows::KindsWithoutAir();

// "VoxelStone" for stone, ..., "Air" for air (and for a value outside the enum).
constexpr std::string_view VoxelKindTag(VoxelKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < kVoxelKindCount ? kVoxelKindRows[index].tag : kVoxelKindRows.front().tag;
}

// The kind a tag names, exactly and case-sensitively ("Air" gives Air); nullopt for any other text.
constexpr std::optional<VoxelKind> VoxelKindFromTag(std::string_view tag) {
  for (const VoxelKindRow& row : kVoxelKindRows) {
    if (row.tag == tag) return row.kind;
  }
  return std::nullopt;
}

}  // namespace vox
