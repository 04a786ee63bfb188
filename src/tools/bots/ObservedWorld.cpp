#include "ObservedWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {

// A voxel at y has its top face at y + 0.5: the highest one feet may step onto (one unit up) is the
// cell y = floor(feet + 0.5), with a margin for float error at the face the feet are on.
float HighestStep(float feet) { return std::floor(feet + 0.5f + 1e-4f); }

// A footprint radius beyond any body's: a wider one (a bad template) would look at thousands of
// columns a frame.
constexpr float kWidestFootprint = 16.0f;

}  // namespace

Voxel* ObservedWorld::TopVoxelFrom(int32_t x, int32_t z, float highest) const {
  // Clamped to the world's layers, so a bot far above the world looks at top - bottom cells at most.
  if (highest < static_cast<float>(bottom_)) return nullptr;
  for (int32_t y = highest > static_cast<float>(top_) ? top_ : static_cast<int32_t>(highest); y >= bottom_; --y) {
    if (Voxel* voxel = registry_.VoxelAt(CellKey{x, y, z})) return voxel;
  }
  return nullptr;
}

bool ObservedWorld::ColumnClear(int32_t x, int32_t z, int32_t from, int32_t to) const {
  for (int32_t y = from; y <= std::min(to, top_); ++y) {
    if (registry_.VoxelAt(CellKey{x, y, z}) != nullptr) return false;
  }
  return true;
}

Voxel* ObservedWorld::GroundVoxel(glm::vec3 point, float feet, bool breakableOnly) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.z) || !std::isfinite(feet)) return nullptr;
  const CellKey cell = ColumnOf(point);
  Voxel* voxel = TopVoxelFrom(cell.x, cell.z, HighestStep(feet));
  if (voxel == nullptr || voxel->Shared().walkThrough) return nullptr;  // water: not a place to walk
  // The body needs the two cells above: a voxel there is a wall, an overhang or water.
  const int32_t y = voxel->Cell().y;
  if (!ColumnClear(cell.x, cell.z, y + 1, y + 2)) return nullptr;
  if (breakableOnly && y <= bottom_) return nullptr;
  return voxel;
}

std::optional<float> ObservedWorld::StandingHeight(glm::vec3 point, float feet, BodySize size) const {
  // Far inside the 32-bit cells (false for NaN and the infinities), so no column bound overflows.
  auto near = [](float value) { return std::abs(value) < 1e9f; };
  if (!near(point.x) || !near(point.z) || !std::isfinite(feet) || !(size.radius < kWidestFootprint) ||
      !near(size.height)) {
    return std::nullopt;
  }
  const float radius = std::max(size.radius, 0.0f);
  const CellKey centre = ColumnOf(point);
  const std::optional<int32_t> x0 = RoundToInt(point.x - radius), x1 = RoundToInt(point.x + radius);
  const std::optional<int32_t> z0 = RoundToInt(point.z - radius), z1 = RoundToInt(point.z + radius);
  if (!x0 || !x1 || !z0 || !z1) return std::nullopt;
  // The columns under the footprint, each with the row of its ground.
  struct Column {
    int32_t x, z, ground;
  };
  std::vector<Column> columns;
  float ground = -std::numeric_limits<float>::infinity();
  for (int32_t x = *x0; x <= *x1; ++x) {
    for (int32_t z = *z0; z <= *z1; ++z) {
      const float dx = std::max(std::abs(point.x - static_cast<float>(x)) - 0.5f, 0.0f);
      const float dz = std::max(std::abs(point.z - static_cast<float>(z)) - 0.5f, 0.0f);
      if ((x != centre.x || z != centre.z) && dx * dx + dz * dz >= radius * radius) continue;
      Voxel* voxel = TopVoxelFrom(x, z, HighestStep(feet));
      if (voxel == nullptr || voxel->Shared().walkThrough) return std::nullopt;
      columns.push_back(Column{x, z, voxel->Cell().y});
      ground = std::max(ground, static_cast<float>(voxel->Cell().y) + 0.5f);
    }
  }
  // The body's room, in every column: the rows whose inside meets the body from that column's
  // ground up to the body's top (a top on a face leaves the row above it out).
  const float bodyTop = std::max(ground, feet) + std::max(size.height, 0.0f);
  const float lastRowAt = std::ceil(bodyTop + 0.5f - 1e-4f) - 1.0f;
  const int32_t lastRow = lastRowAt >= static_cast<float>(top_) ? top_ : static_cast<int32_t>(lastRowAt);
  for (const Column& column : columns) {
    if (!ColumnClear(column.x, column.z, column.ground + 1, lastRow)) return std::nullopt;
  }
  return ground;
}

}  // namespace vox
