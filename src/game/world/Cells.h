#pragma once
// From world positions to the integer cells voxels stand on and back: each coordinate rounded to
// the nearest integer, halves to even. A voxel's cell is its centre.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Rounding.h"
#include "game/world/Terrain.h"

namespace vox {

// The cell a finite position lies in; nullopt for a NaN or infinite coordinate or one outside
// the 32-bit range (positions that come from clients).
inline std::optional<CellKey> FiniteCellOf(glm::vec3 p) {
  auto x = RoundToInt(p.x);
  auto y = RoundToInt(p.y);
  auto z = RoundToInt(p.z);
  if (!x || !y || !z) return std::nullopt;
  return CellKey{*x, *y, *z};
}

// The cell of a position the server made itself (always finite).
inline CellKey CellOf(glm::vec3 p) { return FiniteCellOf(p).value_or(CellKey{0, 0, 0}); }

inline glm::vec3 CentreOf(const CellKey& cell) {
  return glm::vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
}

}  // namespace vox
