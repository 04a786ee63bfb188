#pragma once
// The terrain part of the kind rule (everything but the player changes): which kind stands at
// height y of a column of height h. `besideWater` answers whether one of the four neighbour
// columns is a water column; it is asked only for the top cell of a beach column, so the
// neighbours are sampled only there.
#include <cstdint>

#include "game/world/Terrain.h"
#include "game/world/VoxelKind.h"

namespace vox {

template <class BesideWater>
VoxelKind KindRule(const TerrainSettings& s, int32_t h, int32_t y, BesideWater&& besideWater) {
  if (y > h) return VoxelKind::Air;
  if (y == s.bottom) return VoxelKind::Stone;
  if (h <= s.waterThresh) return VoxelKind::Water;
  if (h <= s.sandThresh) {
    if (y != s.waterThresh + 1) return VoxelKind::Sand;
    return besideWater() ? VoxelKind::Air : VoxelKind::Sand;
  }
  if (h <= s.dirtThresh) return y < h ? VoxelKind::Dirt : VoxelKind::Grass;
  if (y == h && y >= s.snowThresh) return VoxelKind::Snow;
  return VoxelKind::Stone;
}

}  // namespace vox
