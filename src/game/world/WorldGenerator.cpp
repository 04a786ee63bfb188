#include "game/world/WorldGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/Cells.h"
#include "game/world/WorldSettings.h"
#include "game/world/WorldRegistry.h"

namespace vox {

void WorldGenerator::Awake() {
  registry_ = &WorldRegistry::Of(GetScene());
  spawner_.emplace(GetScene());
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

bool WorldGenerator::RefuseOffServer(std::string_view operation) const {
  if (Server() != nullptr) return false;
  spdlog::warn("{} is server-only", operation);
  return true;
}

VoxelKind WorldGenerator::KindOfTemplate(uint32_t assetId) const {
  for (VoxelKind kind : kVoxelKinds) {
    if (assetId != 0 && catalogue[static_cast<size_t>(kind)].assetId == assetId) return kind;
  }
  return VoxelKind::Air;
}

bool WorldGenerator::ChunkLoadedAt(int32_t x, int32_t z) const {
  glm::vec3 chunk = RoundToChunkPosition(CentreOf(CellKey{x, 0, z}), chunkSettings.sizeXZ);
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

// ---- chunks ----

void WorldGenerator::Update() {
  if (Server() != nullptr) UpdateChunks();
}

std::array<size_t, 4> WorldGenerator::ChunkCountByState() const {
  std::array<size_t, 4> counts{};
  if (registry_ == nullptr) return counts;
  for (const auto& [key, chunk] : registry_->chunks) ++counts[static_cast<size_t>(chunk->state)];
  return counts;
}

void WorldGenerator::UpdateChunks() {
  if (RefuseOffServer("WorldGenerator.UpdateChunks")) return;
  for (auto& [key, chunk] : registry_->chunks) {
    chunk->players.clear();
    chunk->ring = std::numeric_limits<int32_t>::max();
  }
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
        chunk->ring = std::min(chunk->ring, std::max(std::abs(i), std::abs(j)));
      }
    }
  }
  // Nearest first: the chunks under players, then each ring around them, then those no player
  // covers (they hide). A pass per ring keeps this linear in the chunks.
  chunkScratch_.clear();
  for (int32_t ring = 0; ring <= r; ++ring) {
    for (auto& [key, chunk] : registry_->chunks) {
      if (chunk->ring == ring) chunkScratch_.push_back(chunk);
    }
  }
  for (auto& [key, chunk] : registry_->chunks) {
    if (chunk->ring > r) chunkScratch_.push_back(chunk);
  }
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

}  // namespace vox
