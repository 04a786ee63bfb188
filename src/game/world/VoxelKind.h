#pragma once
// The eight kinds of voxel the world knows, and the tags that name them: on the voxel templates,
// in the world file and in the map tool's output. Air is the absence of a voxel.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vox {

enum class VoxelKind : uint8_t { Air, Snow, Stone, Water, Sand, Grass, Dirt, Wood, Leaves };

inline constexpr std::array<VoxelKind, 8> kVoxelKinds = {VoxelKind::Snow,  VoxelKind::Stone, VoxelKind::Water,
                                                         VoxelKind::Sand,  VoxelKind::Grass, VoxelKind::Dirt,
                                                         VoxelKind::Wood,  VoxelKind::Leaves};

// "VoxelStone" for stone, ..., "Air" for air.
constexpr std::string_view VoxelKindTag(VoxelKind kind) {
  switch (kind) {
    case VoxelKind::Snow: return "VoxelSnow";
    case VoxelKind::Stone: return "VoxelStone";
    case VoxelKind::Water: return "VoxelWater";
    case VoxelKind::Sand: return "VoxelSand";
    case VoxelKind::Grass: return "VoxelGrass";
    case VoxelKind::Dirt: return "VoxelDirt";
    case VoxelKind::Wood: return "VoxelWood";
    case VoxelKind::Leaves: return "VoxelLeaves";
    case VoxelKind::Air: break;
  }
  return "Air";
}

// The kind a tag names, exactly and case-sensitively ("Air" gives Air); nullopt for any other text.
constexpr std::optional<VoxelKind> VoxelKindFromTag(std::string_view tag) {
  if (tag == "Air") return VoxelKind::Air;
  for (VoxelKind kind : kVoxelKinds) {
    if (VoxelKindTag(kind) == tag) return kind;
  }
  return std::nullopt;
}

}  // namespace vox
