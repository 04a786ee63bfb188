/*
 * Decides column by column which structures to set and spawns their voxels. TryAt drives the rest:
 * it compares the column's draw with each entry, finds the highest registered voxel, asks CanFitAt
 * about the box above it and then calls SpawnAt. SpawnAt repeats none of these tests, so a direct
 * caller has to make them itself.
 */
#include "game/world/StructurePlacer.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/Cells.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRandom.h"
#include "game/world/WorldRegistry.h"

namespace vox {

float StructurePlacer::Draw(int32_t x, int32_t z) {
  WorldRandom& random = generator_.GetScene().Service<WorldRandom>();
  // Unsigned products wrap, where signed overflow would be undefined. Reseeding changes the
  // scene's shared generator, so later draws from it follow on from this column's seed.
  random.Reseed(static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(generator_.terrain.settings.seed) *
                                     static_cast<uint32_t>(z)));
  return random.Value();
}

void StructurePlacer::TryAt(int32_t x, int32_t z) {
  const TerrainSettings& s = generator_.terrain.settings;
  const WorldRegistry& registry = generator_.Registry();
  for (const StructureSpawnInfo& entry : spawn) {
    // A draw of 0.05 skips an entry of 0.02 and goes on with one of 0.1.
    if (Draw(x, z) > entry.probability) continue;
    Voxel* highest = nullptr;
    int32_t j = s.top;
    // Scanned anew for each entry, so voxels registered since the previous one count. After the
    // break j is the highest voxel's cell, and j + 1 the structure's bottom.
    for (; j >= s.bottom; --j) {
      if ((highest = registry.VoxelAt(CellKey{x, j, z})) != nullptr) break;
    }
    // Only the highest voxel is tried, and nothing is set on a walk-through one.
    if (highest == nullptr || highest->Shared().walkThrough) continue;
    if (entry.structure != nullptr && CanFitAt(*entry.structure, x, j + 1, z)) {
      SpawnAt(entry.structure, x, j + 1, z, nullptr);
    }
  }
}

bool StructurePlacer::CanFitAt(const Structure& st, int32_t x, int32_t y, int32_t z) const {
  // y + height is the first cell above the box: with top 48 and height 5, y = 43 passes and y = 44
  // does not.
  if (y + st.height > generator_.terrain.settings.top) return false;
  const WorldRegistry& registry = generator_.Registry();
  // Width 5 at x = 10 covers 8 to 12; width 4 covers 8 to 11, one cell more on the low side.
  for (int32_t cx = x - st.width / 2; cx < x - st.width / 2 + st.width; ++cx) {
    for (int32_t cy = y; cy < y + st.height; ++cy) {
      for (int32_t cz = z - st.depth / 2; cz < z - st.depth / 2 + st.depth; ++cz) {
        if (registry.VoxelAt(CellKey{cx, cy, cz}) != nullptr) return false;
        if (!generator_.ChunkLoadedAt(cx, cz)) return false;
      }
    }
  }
  // Nor where a player stands: a tree grown around someone would shut them in.
  const PhysicsWorld* physics = PhysicsWorld::Find(generator_.GetScene());
  const glm::vec3 low(static_cast<float>(x - st.width / 2) - 0.5f, static_cast<float>(y) - 0.5f,
                      static_cast<float>(z - st.depth / 2) - 0.5f);
  const glm::vec3 size(static_cast<float>(st.width), static_cast<float>(st.height), static_cast<float>(st.depth));
  return physics == nullptr || !physics->CheckBox(low + size * 0.5f, size * 0.5f, blockingLayers, Triggers::Ignore);
}

void StructurePlacer::SpawnAt(const Structure* st, int32_t x, int32_t y, int32_t z, GameObject* parent) {
  if (st == nullptr) {
    spdlog::error("null structure cant be spawned");
    return;
  }
  // A default Structure has sizes of 5 but no voxels; the loops below would read past its array.
  if (st->voxels.empty()) {
    spdlog::error("structure {} with null voxels cant be spawned", st->name);
    return;
  }
  const NetworkSpawner& spawner = generator_.Spawner();
  for (int32_t col = 0; col < st->width; ++col) {
    for (int32_t row = 0; row < st->height; ++row) {
      for (int32_t k = 0; k < st->depth; ++k) {
        uint32_t assetId = st->voxels[static_cast<size_t>(st->CalcIndex(col, row, k))];
        if (assetId == 0) continue;
        spawner.Spawn(assetId, CentreOf(CellKey{col + x - st->width / 2, row + y, z + k - st->depth / 2}), parent);
      }
    }
  }
}

}  // namespace vox
