#pragma once
// Which cell a placement aimed at a voxel's face goes to. A voxel at (x, y, z) is the unit cube
// with faces at x +- 0.5, y +- 0.5, z +- 0.5; the aiming ray's hit point lies exactly on one of
// them (the physics puts it there). The comparisons are exact and checked top, bottom, forward,
// back, right, left; a point on no face places nothing.
#include <optional>

#include <glm/vec3.hpp>

#include "game/world/Terrain.h"

namespace vox {

inline std::optional<CellKey> PlacementCell(const CellKey& voxel, glm::vec3 hit) {
  const float x = static_cast<float>(voxel.x);
  const float y = static_cast<float>(voxel.y);
  const float z = static_cast<float>(voxel.z);
  if (hit.y == y + 0.5f) return CellKey{voxel.x, voxel.y + 1, voxel.z};
  if (hit.y == y - 0.5f) return CellKey{voxel.x, voxel.y - 1, voxel.z};
  if (hit.z == z + 0.5f) return CellKey{voxel.x, voxel.y, voxel.z + 1};
  if (hit.z == z - 0.5f) return CellKey{voxel.x, voxel.y, voxel.z - 1};
  if (hit.x == x + 0.5f) return CellKey{voxel.x + 1, voxel.y, voxel.z};
  if (hit.x == x - 0.5f) return CellKey{voxel.x - 1, voxel.y, voxel.z};
  return std::nullopt;
}

}  // namespace vox
