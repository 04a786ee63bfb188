#pragma once
// What a bot knows of the world: the voxels its client was sent (WorldRegistry of its scene),
// nothing else. A cell without a voxel object is either air or not observed (the server sends
// only the uncovered voxels of the chunks around the player), so every answer here is about the
// voxels seen, and a column with nothing seen under the feet is never taken for solid ground.
#include <cstdint>
#include <vector>
#include <optional>

#include <glm/vec3.hpp>

#include "game/world/Terrain.h"

namespace vox {

class Scene;
class Voxel;
class WorldRegistry;

// A column of the world by its whole x and z.
struct ColumnXZ {
  int32_t x = 0;
  int32_t z = 0;
};

// What the crack scenario is told: the columns whose top voxels it keeps cracked, and whether it
// hits at all (without, it walks up and stands there: the same view without the cracks).
struct CrackOrders {
  std::vector<ColumnXZ> columns;
  bool hit = true;
};

// The size of a walking body: the radius of its footprint around its centre line and its height
// above the feet.
struct BodySize {
  float radius = 0.0f;
  float height = 0.0f;
};

class ObservedWorld {
 public:
  // bottom: the lowest layer of the world (never broken); top: no voxel stands above it.
  ObservedWorld(Scene& scene, int32_t bottom, int32_t top);

  Voxel* VoxelAt(const CellKey& cell) const;
  // The highest voxel in view in the column; nullptr when the column has none in view.
  Voxel* TopVoxel(int32_t x, int32_t z) const { return TopVoxelFrom(x, z, static_cast<float>(top_)); }
  size_t VoxelCount() const;
  // The column (whole x, z) a point stands in.
  static CellKey ColumnOf(glm::vec3 point);

  // The voxel that feet now at height `feet` would stand on in the column of `point`: the highest
  // solid (not walk-through) voxel of that column whose top is at most one unit above the feet,
  // when the two cells above it hold no voxel at all (room for the body, and no water). Nothing
  // when the column has no such voxel in view, a wall, an overhang or water; also nothing for the
  // bottom layer when `breakableOnly` is set.
  Voxel* GroundVoxel(glm::vec3 point, float feet, bool breakableOnly) const;
  // Where a body of `size` whose feet are now at height `feet` stands with its centre line at
  // `point`: on the highest ground under any part of its footprint (the circle of size.radius
  // around the centre; a column it only touches does not count). Every column of the footprint
  // needs in view a solid voxel whose top is at most one unit above the feet, nothing above that
  // voxel up to the body's top (the greater of the feet and that height, plus size.height), and
  // no water over it. Nothing when a column fails: a wall or an overhang under the footprint,
  // water, a column not in view, or a radius of 16 or more.
  std::optional<float> StandingHeight(glm::vec3 point, float feet, BodySize size) const;

  int32_t Bottom() const { return bottom_; }

 private:
  // The highest voxel in view in the column at or below cell row `highest` (clamped to the
  // world's layers), the row it is in; nullptr when the column has none.
  Voxel* TopVoxelFrom(int32_t x, int32_t z, float highest) const;
  // Whether the column's rows `from` to `to` hold no voxel (rows above the world's top never do).
  bool ColumnClear(int32_t x, int32_t z, int32_t from, int32_t to) const;

  WorldRegistry& registry_;
  int32_t bottom_;
  int32_t top_;
};

// The centre of a cell as a point.
inline glm::vec3 CellCentre(const CellKey& cell) {
  return glm::vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
}

}  // namespace vox
