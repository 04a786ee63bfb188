#include "ObservedWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rounding.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"

namespace vox {

ObservedWorld::ObservedWorld(Scene& scene, int32_t bottom, int32_t top)
    : registry_(WorldRegistry::Of(scene)), bottom_(bottom), top_(top) {}

Voxel* ObservedWorld::VoxelAt(const CellKey& cell) const { return registry_.VoxelAt(cell); }

size_t ObservedWorld::VoxelCount() const { return registry_.voxels.size(); }

CellKey ObservedWorld::ColumnOf(glm::vec3 point) {
  return CellKey{RoundToInt(point.x).value_or(0), 0, RoundToInt(point.z).value_or(0)};
}

Voxel* ObservedWorld::GroundVoxel(glm::vec3 point, float feet, bool breakableOnly) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.z) || !std::isfinite(feet)) return nullptr;
  CellKey cell = ColumnOf(point);
  // A voxel at y has its top face at y + 0.5: the highest one the feet may step onto is the
  // cell y = floor(feet + 0.5). Clamped to the world's layers, so a bot far above the world
  // looks at top - bottom cells at most.
  const float highest = std::floor(feet + 0.5f + 1e-4f);
  if (highest < static_cast<float>(bottom_)) return nullptr;
  int32_t y = highest > static_cast<float>(top_) ? top_ : static_cast<int32_t>(highest);
  for (; y >= bottom_; --y) {
    Voxel* voxel = registry_.VoxelAt(CellKey{cell.x, y, cell.z});
    if (voxel == nullptr) continue;
    if (voxel->Shared().walkThrough) return nullptr;  // water over the ground: not a place to walk
    // The body needs the two cells above: a voxel there is a wall, an overhang or water.
    if (registry_.VoxelAt(CellKey{cell.x, y + 1, cell.z}) != nullptr ||
        registry_.VoxelAt(CellKey{cell.x, y + 2, cell.z}) != nullptr) {
      return nullptr;
    }
    if (breakableOnly && y <= bottom_) return nullptr;
    return voxel;
  }
  return nullptr;
}

std::optional<float> ObservedWorld::GroundFor(glm::vec3 point, float feet) const {
  Voxel* voxel = GroundVoxel(point, feet, false);
  if (voxel == nullptr) return std::nullopt;
  return static_cast<float>(voxel->Cell().y) + 0.5f;
}

}  // namespace vox
