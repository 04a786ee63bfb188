#include "game/world/VoxelSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/world/Cells.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

namespace vox {

Voxel* VoxelSpawner::GenerateAt(int32_t x, int32_t y, int32_t z) {
  if (generator_.RefuseOffServer("WorldGenerator.VoxelGenerateAt")) return nullptr;
  if (Voxel* existing = generator_.Registry().VoxelAt(CellKey{x, y, z})) return existing;
  // Only inside a live chunk: a voxel outside every chunk would be seen by nobody and never be
  // hidden again (its column's chunk makes it when it is shown).
  if (!generator_.ChunkLoadedAt(x, z)) return nullptr;
  VoxelKind kind = generator_.VoxelPredictAt(x, y, z);
  if (kind == VoxelKind::Air) return nullptr;
  GameObject* object =
      generator_.Spawner().Spawn(generator_.catalogue[static_cast<size_t>(kind)].assetId, CentreOf(CellKey{x, y, z}));
  return object != nullptr ? object->GetComponent<Voxel>() : nullptr;
}

std::array<glm::vec3, 6> VoxelSpawner::DirectNeighborPositions(glm::vec3 c) {
  return {c + glm::vec3(0, 0, 1),  c + glm::vec3(0, 0, -1), c + glm::vec3(-1, 0, 0),
          c + glm::vec3(1, 0, 0),  c + glm::vec3(0, 1, 0),  c + glm::vec3(0, -1, 0)};
}

void VoxelSpawner::GenerateDirectNeighbors(glm::vec3 position) {
  if (generator_.RefuseOffServer("WorldGenerator.VoxelGenerateDirectNeighbors")) return;
  const WorldRegistry& registry = generator_.Registry();
  for (glm::vec3 n : DirectNeighborPositions(position)) {
    CellKey cell = CellOf(n);
    if (registry.VoxelAt(cell) == nullptr) GenerateAt(cell.x, cell.y, cell.z);
  }
}

void VoxelSpawner::DestroyOccludedNeighbors(glm::vec3 position) {
  if (generator_.RefuseOffServer("WorldGenerator.VoxelDestroyOccludedNeighbors")) return;
  const WorldRegistry& registry = generator_.Registry();
  if (registry.VoxelAt(CellOf(position)) == nullptr) return;
  for (glm::vec3 n : DirectNeighborPositions(position)) {
    Voxel* neighbour = registry.VoxelAt(CellOf(n));
    if (neighbour != nullptr && PredictOcclusionAt(n)) generator_.Spawner().Destroy(neighbour->Object());
  }
}

bool VoxelSpawner::PredictOcclusionAt(int32_t x, int32_t y, int32_t z) {
  if (generator_.RefuseOffServer("WorldGenerator.VoxelPredictOcclusionAt")) return false;
  WorldGenerator& g = generator_;
  const int32_t sides[5][3] = {{x, y, z + 1}, {x, y, z - 1}, {x - 1, y, z}, {x + 1, y, z}, {x, y + 1, z}};
  for (const auto& n : sides) {
    if (!g.IsSolid(g.VoxelPredictAt(n[0], n[1], n[2]))) return false;
  }
  return y <= g.terrain.settings.bottom || g.IsSolid(g.VoxelPredictAt(x, y - 1, z));
}

bool VoxelSpawner::PredictOcclusionAt(glm::vec3 position) {
  CellKey c = CellOf(position);
  return PredictOcclusionAt(c.x, c.y, c.z);
}

void VoxelSpawner::PredictColumn(int32_t x, int32_t z, std::vector<VoxelKind>& kinds) {
  Terrain& terrain = generator_.terrain;
  const auto& catalogue = generator_.catalogue;
  const TerrainSettings& s = terrain.settings;
  kinds.resize(static_cast<size_t>(std::max(0, s.top - s.bottom + 1)));
  const int32_t h = terrain.SampleAt(x, z, s.bottom, s.top);
  auto heightAt = [&](int32_t nx, int32_t nz) { return terrain.SampleAt(nx, nz, s.bottom, s.top); };
  const bool changed = generator_.Changes().ColumnChanged(x, z);
  // Above the column's height the rule gives air, so only a column with player changes (which
  // may stand anywhere up to the top) needs its cells above h looked at one by one.
  const int32_t last = changed ? s.top : std::min(h, s.top);
  std::fill(kinds.begin(), kinds.end(), VoxelKind::Air);
  for (int32_t y = s.bottom; y <= last; ++y) {
    VoxelKind kind = KindFromHeights(s, x, y, z, h, heightAt);
    if (changed) {
      if (auto it = terrain.modified.find(CellKey{x, y, z}); it != terrain.modified.end()) kind = it->second;
    }
    if (catalogue[static_cast<size_t>(kind)].assetId == 0) kind = VoxelKind::Air;
    kinds[static_cast<size_t>(y - s.bottom)] = kind;
  }
}

void VoxelSpawner::ShowColumn(int32_t x, int32_t z) {
  if (generator_.RefuseOffServer("WorldGenerator.ShowColumn")) return;
  // The column and its four neighbours, predicted once: the enclosure test of every cell of the
  // column reads them instead of predicting six cells each.
  auto& [self, forward, back, left, right] = columnScratch_;
  PredictColumn(x, z, self);
  PredictColumn(x, z + 1, forward);
  PredictColumn(x, z - 1, back);
  PredictColumn(x - 1, z, left);
  PredictColumn(x + 1, z, right);
  const WorldGenerator& g = generator_;
  const WorldRegistry& registry = g.Registry();
  const NetworkSpawner& spawner = g.Spawner();
  const TerrainSettings& s = g.terrain.settings;
  const size_t count = self.size();
  for (size_t i = 0; i < count; ++i) {
    if (self[i] == VoxelKind::Air) continue;
    // Above the top the cell is air; below the bottom layer the ground encloses. The enclosure
    // test reads only the predicted columns, so it goes before the registry lookup: most cells of
    // a column are enclosed and never need one.
    bool enclosed = g.IsSolid(forward[i]) && g.IsSolid(back[i]) && g.IsSolid(left[i]) && g.IsSolid(right[i]) &&
                    i + 1 < count && g.IsSolid(self[i + 1]) && (i == 0 || g.IsSolid(self[i - 1]));
    if (enclosed) continue;
    const int32_t y = s.bottom + static_cast<int32_t>(i);
    if (registry.VoxelAt(CellKey{x, y, z}) != nullptr) continue;
    spawner.Spawn(g.catalogue[static_cast<size_t>(self[i])].assetId, CentreOf(CellKey{x, y, z}));
  }
}

}  // namespace vox
