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

std::optional<CellKey> SolidCells::SolidCellIn(const BodyCapsule& body) const {
  const double low = std::min(body.bottom, body.top);
  const double high = std::max(body.bottom, body.top);
  const double radius = std::max(body.radius, 0.0);
  const CellKey clamped{ClampedCell(body.x), ClampedCell(low), ClampedCell(body.z)};
  if (std::isnan(body.radius) || !(radius < kCellLimit)) return clamped;
  // The cells on one axis whose open extent (c - 0.5, c + 0.5) meets the open range (from, to).
  auto cellsMeeting = [](double from, double to, int32_t& first, int32_t& last) {
    const double firstCell = std::floor(from - 0.5) + 1.0;
    const double lastCell = std::ceil(to + 0.5) - 1.0;
    if (!(std::abs(firstCell) < kCellLimit) || !(std::abs(lastCell) < kCellLimit)) return false;
    first = static_cast<int32_t>(firstCell);
    last = static_cast<int32_t>(lastCell);
    return true;
  };
  int32_t firstRow = 0, lastRow = 0;
  if (!cellsMeeting(low - radius, high + radius, firstRow, lastRow)) return clamped;
  if (radius == 0.0) {
    // The centre line: inside a row only where every column it lies in (two on a face, four on
    // an edge) is solid there.
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!ColumnsAt(body.x, x0, x1) || !ColumnsAt(body.z, z0, z1)) return clamped;
    for (int32_t y = firstRow; y <= lastRow; ++y) {
      bool inside = true;
      for (int32_t x = x0; x <= x1 && inside; ++x) {
        for (int32_t z = z0; z <= z1 && inside; ++z) inside = IsSolid(CellKey{x, y, z});
      }
      if (inside) return CellKey{x1, y, z1};
    }
    return std::nullopt;
  }
  int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (!cellsMeeting(body.x - radius, body.x + radius, x0, x1) ||
      !cellsMeeting(body.z - radius, body.z + radius, z0, z1)) {
    return clamped;
  }
  // A cell's distance from the core, axis by axis: the open capsule meets the open cell exactly
  // when the closed cell comes nearer to the core than the radius. The distance is the cheap
  // part; only the cells it lets through are looked up.
  auto gap = [](double value, double from, double to) { return std::max({from - value, value - to, 0.0}); };
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const double dy = std::max({y - 0.5 - high, low - (y + 0.5), 0.0});
    for (int32_t x = x0; x <= x1; ++x) {
      const double dx = gap(body.x, x - 0.5, x + 0.5);
      for (int32_t z = z0; z <= z1; ++z) {
        const double dz = gap(body.z, z - 0.5, z + 0.5);
        if (dx * dx + dy * dy + dz * dz < radius * radius && IsSolid(CellKey{x, y, z})) return CellKey{x, y, z};
      }
    }
  }
  return std::nullopt;
}

}  // namespace vox
