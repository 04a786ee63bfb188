#pragma once
// Sets the authored structures (trees) on the terrain while chunks are shown: for each column a
// draw decides which spawn entries to try, and a structure goes on the column's highest voxel
// when its box is free of voxels and players and lies wholly in live chunks. One per world
// generator, on the server.
#include <cstdint>
#include <vector>

#include "game/world/Structure.h"

namespace vox {

class GameObject;
class WorldGenerator;

class StructurePlacer {
 public:
  explicit StructurePlacer(WorldGenerator& generator) : generator_(generator) {}

  // What to try on every column, in this order.
  std::vector<StructureSpawnInfo> spawn;
  // Layers of the colliders (players) that a structure's box must not overlap.
  uint32_t blockingLayers = 1u << 0;

  // The column's draw, uniform in [0, 1]: the scene's WorldRandom reseeded with x * seed * z
  // (32-bit wrapping) and its first value. The same for every spawn entry of the column.
  float Draw(int32_t x, int32_t z);
  // For every spawn entry whose probability the draw does not exceed, the fit test on the
  // column's highest voxel.
  void TryAt(int32_t x, int32_t z);
  // Whether the structure's box, centred on (x, z) in x and z with its bottom at y, stays below
  // the top, meets no voxel, lies in live chunks and overlaps no blocking collider.
  bool CanFitAt(const Structure& structure, int32_t x, int32_t y, int32_t z) const;
  // Spawns the structure's voxels in that box, under `parent` when given; logged and nothing
  // spawned for a null structure or one without voxels.
  void SpawnAt(const Structure* structure, int32_t x, int32_t y, int32_t z, GameObject* parent);

 private:
  WorldGenerator& generator_;
};

}  // namespace vox
