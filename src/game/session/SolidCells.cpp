#include "game/session/SolidCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

namespace vox {

namespace {

// Cells run over the 32-bit integers; a coordinate is kept well inside them so that the cell
// arithmetic below (a neighbour, a bound plus one) never overflows.
constexpr double kCellLimit = static_cast<double>(std::numeric_limits<int32_t>::max() / 2);

// The columns on one axis whose closed extent [c - 0.5, c + 0.5] holds the coordinate: one, or
// the two that share a face the coordinate lies on. False when it lies beyond the cells.
bool ColumnsAt(double value, int32_t& low, int32_t& high) {
  if (!(std::abs(value) < kCellLimit)) return false;
  const double shifted = value + 0.5;  // exact: a float's value plus a half, in double
  const double column = std::floor(shifted);
  high = static_cast<int32_t>(column);
  low = shifted == column ? high - 1 : high;
  return true;
}

int32_t ClampedCell(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(std::floor(value + 0.5), -kCellLimit, kCellLimit));
}

// A voxel a body cannot pass: its collider takes part in collisions and stops what meets it.
bool Blocks(const Voxel& voxel) {
  if (voxel.Object().IsDestroyed() || voxel.Shared().walkThrough) return false;
  const auto* collider = voxel.Object().GetComponent<Collider>();
  return collider != nullptr && !collider->isTrigger && collider->World() != nullptr;
}

}  // namespace

SolidCells::SolidCells(Scene& scene)
    : registry_(WorldRegistry::Of(scene)), generator_(WorldRegistry::Of(scene).generator) {}

bool SolidCells::IsSolid(const CellKey& cell) const {
  if (const Voxel* voxel = registry_.VoxelAt(cell); voxel != nullptr && !voxel->Object().IsDestroyed()) {
    return Blocks(*voxel);
  }
  if (generator_ == nullptr) return false;
  if (cell.y < generator_->terrain.settings.bottom) return true;
  return generator_->IsSolid(generator_->VoxelPredictAt(cell.x, cell.y, cell.z));
}

std::optional<CellKey> SolidCells::SolidCellOn(const BodyLine& line) const {
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  // The rows whose open extent (y - 0.5, y + 0.5) meets the open line (bottom, top).
  const double firstRow = std::floor(line.bottom - 0.5) + 1.0;
  const double lastRow = std::ceil(line.top + 0.5) - 1.0;
  if (!ColumnsAt(line.x, x0, x1) || !ColumnsAt(line.z, z0, z1) || !(std::abs(firstRow) < kCellLimit) ||
      !(std::abs(lastRow) < kCellLimit)) {
    return CellKey{ClampedCell(line.x), ClampedCell(line.bottom), ClampedCell(line.z)};
  }
  for (auto y = static_cast<int32_t>(firstRow); y <= static_cast<int32_t>(lastRow); ++y) {
    bool inside = true;
    for (int32_t x = x0; x <= x1 && inside; ++x) {
      for (int32_t z = z0; z <= z1 && inside; ++z) inside = IsSolid(CellKey{x, y, z});
    }
    if (inside) return CellKey{x1, y, z1};
  }
  return std::nullopt;
}

}  // namespace vox
