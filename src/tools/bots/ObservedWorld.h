#pragma once
// What a bot knows of the world: the voxels its client was sent (WorldRegistry of its scene),
// nothing else. A cell without a voxel object is either air or not observed (the server sends
// only the uncovered voxels of the chunks around the player), so every answer here is about the
// voxels seen, and a column with nothing seen under the feet is never taken for solid ground.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "game/world/Terrain.h"

namespace vox {

class Scene;
class Voxel;
class WorldRegistry;

class ObservedWorld {
 public:
  // bottom: the lowest layer of the world (never broken); top: no voxel stands above it.
  ObservedWorld(Scene& scene, int32_t bottom, int32_t top);

  Voxel* VoxelAt(const CellKey& cell) const;
  size_t VoxelCount() const;
  // The column (whole x, z) a point stands in.
  static CellKey ColumnOf(glm::vec3 point);

  // Where feet now at height `feet` would stand in the column of `point`: the top face of the
  // highest solid (not walk-through) voxel of that column whose top is at most one unit above
  // the feet, when the two cells above it hold no voxel at all (room for the body, and no water).
  // Nothing when the column has no such voxel in view, a wall, an overhang or water.
  std::optional<float> GroundFor(glm::vec3 point, float feet) const;
  // The voxel GroundFor stands on, under the same rule; also refuses the bottom layer when
  // `breakableOnly` is set.
  Voxel* GroundVoxel(glm::vec3 point, float feet, bool breakableOnly) const;

  int32_t Bottom() const { return bottom_; }

 private:
  WorldRegistry& registry_;
  int32_t bottom_;
  int32_t top_;
};

// The centre of a cell as a point.
inline glm::vec3 CellCentre(const CellKey& cell) {
  return glm::vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
}

}  // namespace vox
