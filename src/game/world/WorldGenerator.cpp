#include "game/world/WorldGenerator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReplication.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/Cells.h"
#include "game/world/WorldRandom.h"
#include "game/world/WorldSettings.h"
#include "game/world/WorldRegistry.h"

namespace vox {

namespace {
glm::vec3 CellPosition(int32_t x, int32_t y, int32_t z) { return CentreOf(CellKey{x, y, z}); }
}  // namespace

void WorldGenerator::Awake() {
  registry_ = &WorldRegistry::Of(GetScene());
  registry_->chunks.clear();
  registry_->generator = this;
  // Voxels are unit boxes centred on whole coordinates: a grid whose cells sit the same way lists
  // each in one cell. Only possible before the first static collider; otherwise the grid stays as
  // it is, which costs time and memory but changes no answer.
  PhysicsWorld::Of(GetScene()).SetCellShift(0.5);
}

void WorldGenerator::OnDisable() {
  // The chunks work for this generator: they go with it (their running tasks with them).
  for (auto& [key, chunk] : registry_->chunks) GetScene().Destroy(chunk->Object());
}

void WorldGenerator::OnDestroy() {
  if (registry_->generator == this) registry_->generator = nullptr;
}

void WorldGenerator::Configure(const Tuning& tuning) {
  std::vector<std::string> problems;
  terrain.settings = TerrainSettingsFrom(tuning, &problems);
  auto limit = [&](const char* key, int32_t low, int32_t high) {
    const int32_t value = tuning.GetInt(key);
    const int32_t kept = std::clamp(value, low, high);
    if (kept != value) problems.push_back(std::string(key) + " " + std::to_string(value) + " is cut to " + std::to_string(kept));
    return kept;
  };
  viewRangeInChunks = limit("WorldGenerator.viewRangeInChunks", 0, 32);
  chunkSettings.sizeXZ = limit("Chunk.sizeXZ", 1, 63);
  chunkSettings.spawnIterationsPerFrame = tuning.GetInt("Chunk.spawnIterationsPerFrame");
  chunkSettings.unspawnIterationsPerFrame = tuning.GetInt("Chunk.unspawnIterationsPerFrame");
  chunkSettings.Normalise();
  for (const std::string& problem : problems) spdlog::error("world setting changed to one the world can run with: {}", problem);
}

void WorldGenerator::FillCatalogue(const std::vector<const TemplateRegistry::Entry*>& voxelTemplates) {
  catalogue = {};
  for (VoxelKind kind : kVoxelKinds) {
    const std::string_view tag = VoxelKindTag(kind);
    const TemplateRegistry::Entry* found = nullptr;
    for (const TemplateRegistry::Entry* entry : voxelTemplates) {
      if (entry != nullptr && entry->authored.value("tag", std::string()) == tag) {
        found = entry;
        break;
      }
    }
    if (found == nullptr) {
      spdlog::error("no voxel with {} tag in NetworkManager found", tag);
      continue;
    }
    catalogue[static_cast<size_t>(kind)] = VoxelTemplate{found->assetId, found->authored.value("trigger", false)};
  }
}

void WorldGenerator::AttachServer(ServerReplication* server) { server_ = server; }

bool WorldGenerator::RefuseOffServer(std::string_view operation) const {
  if (server_ != nullptr) return false;
  spdlog::warn("WorldGenerator.{} is server-only", operation);
  return true;
}

VoxelKind WorldGenerator::KindOfTemplate(uint32_t assetId) const {
  for (VoxelKind kind : kVoxelKinds) {
    if (assetId != 0 && catalogue[static_cast<size_t>(kind)].assetId == assetId) return kind;
  }
  return VoxelKind::Air;
}

// ---- the kind rule ----

VoxelKind WorldGenerator::VoxelPredictAt(int32_t x, int32_t y, int32_t z) {
  VoxelKind kind = terrain.PredictAt(x, y, z);
  return catalogue[static_cast<size_t>(kind)].assetId != 0 ? kind : VoxelKind::Air;
}

bool WorldGenerator::VoxelPredictOcclusionAt(int32_t x, int32_t y, int32_t z) {
  if (RefuseOffServer("VoxelPredictOcclusionAt")) return false;
  const int32_t sides[5][3] = {{x, y, z + 1}, {x, y, z - 1}, {x - 1, y, z}, {x + 1, y, z}, {x, y + 1, z}};
  for (const auto& n : sides) {
    if (!IsSolid(VoxelPredictAt(n[0], n[1], n[2]))) return false;
  }
  return y <= terrain.settings.bottom || IsSolid(VoxelPredictAt(x, y - 1, z));
}

bool WorldGenerator::VoxelPredictOcclusionAt(glm::vec3 position) {
  CellKey c = CellOf(position);
  return VoxelPredictOcclusionAt(c.x, c.y, c.z);
}

void WorldGenerator::PredictColumn(int32_t x, int32_t z, std::vector<VoxelKind>& kinds) {
  const TerrainSettings& s = terrain.settings;
  kinds.resize(static_cast<size_t>(std::max(0, s.top - s.bottom + 1)));
  const int32_t h = terrain.SampleAt(x, z, s.bottom, s.top);
  auto heightAt = [&](int32_t nx, int32_t nz) { return terrain.SampleAt(nx, nz, s.bottom, s.top); };
  const bool changed = modifiedColumns_.count(ColumnKey(x, z)) != 0;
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

// ---- player changes ----

void WorldGenerator::SetModified(const CellKey& cell, VoxelKind kind) {
  terrain.modified[cell] = kind;
  modifiedColumns_.insert(ColumnKey(cell.x, cell.z));
}

// ---- voxels ----

Voxel* WorldGenerator::VoxelGenerateAt(int32_t x, int32_t y, int32_t z) {
  if (RefuseOffServer("VoxelGenerateAt")) return nullptr;
  if (Voxel* existing = registry_->VoxelAt(CellKey{x, y, z})) return existing;
  // Only inside a live chunk: a voxel outside every chunk would be seen by nobody and never be
  // hidden again (its column's chunk makes it when it is shown).
  if (!ChunkLoadedAt(x, z)) return nullptr;
  VoxelKind kind = VoxelPredictAt(x, y, z);
  if (kind == VoxelKind::Air) return nullptr;
  GameObject* object = SpawnObject(catalogue[static_cast<size_t>(kind)].assetId, CellPosition(x, y, z));
  return object != nullptr ? object->GetComponent<Voxel>() : nullptr;
}

std::array<glm::vec3, 6> WorldGenerator::DirectNeighborPositions(glm::vec3 c) {
  return {c + glm::vec3(0, 0, 1),  c + glm::vec3(0, 0, -1), c + glm::vec3(-1, 0, 0),
          c + glm::vec3(1, 0, 0),  c + glm::vec3(0, 1, 0),  c + glm::vec3(0, -1, 0)};
}

void WorldGenerator::VoxelGenerateDirectNeighbors(glm::vec3 position) {
  if (RefuseOffServer("VoxelGenerateDirectNeighbors")) return;
  for (glm::vec3 n : DirectNeighborPositions(position)) {
    CellKey cell = CellOf(n);
    if (registry_->VoxelAt(cell) == nullptr) VoxelGenerateAt(cell.x, cell.y, cell.z);
  }
}

void WorldGenerator::VoxelDestroyOccludedNeighbors(glm::vec3 position) {
  if (RefuseOffServer("VoxelDestroyOccludedNeighbors")) return;
  if (registry_->VoxelAt(CellOf(position)) == nullptr) return;
  for (glm::vec3 n : DirectNeighborPositions(position)) {
    Voxel* neighbour = registry_->VoxelAt(CellOf(n));
    if (neighbour != nullptr && VoxelPredictOcclusionAt(n)) DestroyObject(neighbour->Object());
  }
}

void WorldGenerator::ShowColumn(int32_t x, int32_t z) {
  if (RefuseOffServer("ShowColumn")) return;
  // The column and its four neighbours, predicted once: the enclosure test of every cell of the
  // column reads them instead of predicting six cells each.
  auto& [self, forward, back, left, right] = columnScratch_;
  PredictColumn(x, z, self);
  PredictColumn(x, z + 1, forward);
  PredictColumn(x, z - 1, back);
  PredictColumn(x - 1, z, left);
  PredictColumn(x + 1, z, right);
  const TerrainSettings& s = terrain.settings;
  const size_t count = self.size();
  for (size_t i = 0; i < count; ++i) {
    if (self[i] == VoxelKind::Air) continue;
    // Above the top the cell is air; below the bottom layer the ground encloses. The enclosure
    // test reads only the predicted columns, so it goes before the registry lookup: most cells of
    // a column are enclosed and never need one.
    bool enclosed = IsSolid(forward[i]) && IsSolid(back[i]) && IsSolid(left[i]) && IsSolid(right[i]) &&
                    i + 1 < count && IsSolid(self[i + 1]) && (i == 0 || IsSolid(self[i - 1]));
    if (enclosed) continue;
    const int32_t y = s.bottom + static_cast<int32_t>(i);
    if (registry_->VoxelAt(CellKey{x, y, z}) != nullptr) continue;
    SpawnObject(catalogue[static_cast<size_t>(self[i])].assetId, CellPosition(x, y, z));
  }
}

bool WorldGenerator::ChunkLoadedAt(int32_t x, int32_t z) const {
  glm::vec3 chunk = RoundToChunkPosition(CellPosition(x, 0, z), chunkSettings.sizeXZ);
  return registry_->ChunkAt(ChunkKey{static_cast<int32_t>(chunk.x), static_cast<int32_t>(chunk.z)}) != nullptr;
}

glm::vec3 WorldGenerator::SurfaceStart(glm::vec3 position) {
  const TerrainSettings& s = terrain.settings;
  CellKey column = CellOf(position);
  int32_t y = terrain.SampleAt(column.x, column.z, s.bottom, s.top) + 1;
  while (y <= s.top &&
         (VoxelPredictAt(column.x, y, column.z) != VoxelKind::Air || VoxelPredictAt(column.x, y + 1, column.z) != VoxelKind::Air)) {
    ++y;
  }
  position.y = static_cast<float>(y) - 0.5f;
  return position;
}

// ---- objects ----

GameObject* WorldGenerator::SpawnObject(uint32_t assetId, glm::vec3 position, GameObject* parent) {
  if (RefuseOffServer("SpawnObject")) return nullptr;
  Scene& scene = GetScene();
  if (scene.templates == nullptr) return nullptr;
  GameObject* object = scene.templates->Instantiate(scene, assetId, position);
  if (object == nullptr) {
    spdlog::error("no template with asset id {:#x} to spawn", assetId);
    return nullptr;
  }
  if (object->IsDestroyed()) return nullptr;  // refused itself at creation
  if (parent != nullptr) object->SetParent(parent);
  server_->Spawn(*object);
  return object;
}

void WorldGenerator::DestroyObject(GameObject& object) {
  if (server_ != nullptr) {
    server_->Destroy(object);
  } else {
    GetScene().Destroy(object);
  }
}

// ---- chunks ----

void WorldGenerator::Update() {
  if (server_ != nullptr) UpdateChunks();
}

void WorldGenerator::UpdateChunks() {
  if (RefuseOffServer("UpdateChunks")) return;
  for (auto& [key, chunk] : registry_->chunks) chunk->players.clear();
  const int32_t s = chunkSettings.sizeXZ;
  const int32_t r = viewRangeInChunks / 2;
  for (GameObject* object : GetScene().FindAllWithTag("Player")) {
    auto* identity = object->GetComponent<NetworkIdentity>();
    glm::vec3 centre = RoundToChunkPosition(object->transform.position, s);
    const int32_t cx = static_cast<int32_t>(centre.x);
    const int32_t cz = static_cast<int32_t>(centre.z);
    for (int32_t i = -r; i <= r; ++i) {
      for (int32_t j = -r; j <= r; ++j) {
        ChunkKey key{cx + i * s, cz + j * s};
        Chunk* chunk = registry_->ChunkAt(key);
        if (chunk == nullptr) {
          GameObject& chunkObject = GetScene().CreateObject("Chunk");
          chunkObject.transform.position = glm::vec3(static_cast<float>(key.x), 0.0f, static_cast<float>(key.z));
          chunk = &chunkObject.AddComponent<Chunk>();
          chunk->settings = chunkSettings;
          chunk->Attach(*this);
        }
        // A "Player" object without an identity still makes its chunks exist, but observes nothing.
        if (identity != nullptr) chunk->players.push_back(identity);
      }
    }
  }
  chunkScratch_.clear();
  for (auto& [key, chunk] : registry_->chunks) chunkScratch_.push_back(chunk);
  for (Chunk* chunk : chunkScratch_) {
    if (!chunk->Object().IsDestroyed()) chunk->FrameStep();
  }
  TrimHeightMemo();
}

void WorldGenerator::TrimHeightMemo() {
  // The memo of column heights follows the loaded area: once chunks have gone, and at most every
  // memoTrimInterval seconds, the heights far from every live chunk are let go. A column's
  // neighbours are part of its rule (the shore), so each chunk keeps one column more around it.
  const double now = GetScene().clock.time;
  if (registry_->chunksDestroyed == chunksDestroyedAtTrim_ || now - lastMemoTrim_ < memoTrimInterval) return;
  chunksDestroyedAtTrim_ = registry_->chunksDestroyed;
  lastMemoTrim_ = now;
  const int32_t reach = chunkSettings.sizeXZ / 2 + 1;
  std::vector<ColumnRect> loaded;
  loaded.reserve(registry_->chunks.size());
  for (auto& [key, chunk] : registry_->chunks) {
    loaded.push_back(ColumnRect{key.x - reach, key.z - reach, key.x + reach, key.z + reach});
  }
  terrain.KeepTilesNear(loaded);
}

// ---- structures ----

float WorldGenerator::StructureDraw(int32_t x, int32_t z) {
  WorldRandom& random = GetScene().Service<WorldRandom>();
  random.Reseed(static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(terrain.settings.seed) *
                                     static_cast<uint32_t>(z)));
  return random.Value();
}

void WorldGenerator::TryStructureAt(int32_t x, int32_t z) {
  const TerrainSettings& s = terrain.settings;
  for (const StructureSpawnInfo& entry : structures) {
    if (StructureDraw(x, z) > entry.probability) continue;
    Voxel* highest = nullptr;
    int32_t j = s.top;
    for (; j >= s.bottom; --j) {
      if ((highest = registry_->VoxelAt(CellKey{x, j, z})) != nullptr) break;
    }
    // Only the highest voxel is tried, and nothing is set on a walk-through one.
    if (highest == nullptr || highest->Shared().walkThrough) continue;
    if (entry.structure != nullptr && CanFitStructureAt(*entry.structure, x, j + 1, z)) {
      SpawnStructureAt(entry.structure, x, j + 1, z, nullptr);
    }
  }
}

bool WorldGenerator::CanFitStructureAt(const Structure& st, int32_t x, int32_t y, int32_t z) const {
  if (y + st.height > terrain.settings.top) return false;
  for (int32_t cx = x - st.width / 2; cx < x - st.width / 2 + st.width; ++cx) {
    for (int32_t cy = y; cy < y + st.height; ++cy) {
      for (int32_t cz = z - st.depth / 2; cz < z - st.depth / 2 + st.depth; ++cz) {
        if (registry_->VoxelAt(CellKey{cx, cy, cz}) != nullptr) return false;
        if (!ChunkLoadedAt(cx, cz)) return false;
      }
    }
  }
  // Nor where a player stands: a tree grown around someone would shut them in.
  const PhysicsWorld* physics = PhysicsWorld::Find(GetScene());
  const glm::vec3 low(static_cast<float>(x - st.width / 2) - 0.5f, static_cast<float>(y) - 0.5f,
                      static_cast<float>(z - st.depth / 2) - 0.5f);
  const glm::vec3 size(static_cast<float>(st.width), static_cast<float>(st.height), static_cast<float>(st.depth));
  return physics == nullptr ||
         !physics->CheckBox(low + size * 0.5f, size * 0.5f, structureBlockingLayers, Triggers::Ignore);
}

void WorldGenerator::SpawnStructureAt(const Structure* st, int32_t x, int32_t y, int32_t z, GameObject* parent) {
  if (st == nullptr) {
    spdlog::error("null structure cant be spawned");
    return;
  }
  if (st->voxels.empty()) {
    spdlog::error("structure {} with null voxels cant be spawned", st->name);
    return;
  }
  for (int32_t col = 0; col < st->width; ++col) {
    for (int32_t row = 0; row < st->height; ++row) {
      for (int32_t k = 0; k < st->depth; ++k) {
        uint32_t assetId = st->voxels[static_cast<size_t>(st->CalcIndex(col, row, k))];
        if (assetId == 0) continue;
        SpawnObject(assetId, CellPosition(col + x - st->width / 2, row + y, z + k - st->depth / 2), parent);
      }
    }
  }
}

}  // namespace vox
