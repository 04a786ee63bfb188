#include "game/world/WorldGenerator.h"

#include <algorithm>
#include <cstdlib>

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
  registry_->ClearChunks();
  registry_->generator = this;
  // Voxels are unit boxes centred on whole coordinates: a grid whose cells sit the same way lists
  // each in one cell. Only possible before the first static collider; otherwise the grid stays as
  // it is, which costs time and memory but changes no answer.
  PhysicsWorld::Of(GetScene()).SetCellShift(0.5);
}

void WorldGenerator::OnDisable() {
  // The chunks work for this generator: they go with it (their running tasks with them).
  for (auto& [key, chunk] : registry_->Chunks()) GetScene().Destroy(chunk->Object());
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
  chunkSettings.unspawnStaggerFrames = limit("Chunk.unspawnStaggerFrames", 0, 1000);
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
  for (const auto& [key, chunk] : registry_->Chunks()) ++counts[static_cast<size_t>(chunk->state)];
  return counts;
}

void WorldGenerator::UpdateChunks() {
  if (RefuseOffServer("WorldGenerator.UpdateChunks")) return;
  if (registry_->occupiedChunksDestroyed != occupiedChunksDestroyedSeen_) {
    occupiedChunksDestroyedSeen_ = registry_->occupiedChunksDestroyed;
    for (auto& [key, chunk] : registry_->Chunks()) {
      chunk->players.clear();
      chunk->QueueStep();
    }
    squares_.clear();
  }
  const int32_t s = chunkSettings.sizeXZ;
  std::vector<PlayerSquare>& squares = squaresScratch_;
  squares.clear();
  for (GameObject* object : GetScene().FindAllWithTag("Player")) {
    const glm::vec3 centre = RoundToChunkPosition(object->transform.position, s);
    squares.push_back(PlayerSquare{object, object->GetComponent<NetworkIdentity>(), static_cast<int32_t>(centre.x),
                                   static_cast<int32_t>(centre.z)});
  }
  // Most squares are where they were, at the same index; a lookup at that index comes first.
  const auto wasIn = [](const std::vector<PlayerSquare>& list, size_t index, const PlayerSquare& square) {
    if (index < list.size() && list[index] == square) return true;
    return std::find(list.begin(), list.end(), square) != list.end();
  };
  for (size_t i = 0; i < squares_.size(); ++i) {
    if (!wasIn(squares, i, squares_[i])) RemoveFromSquare(squares_[i]);
  }
  for (size_t i = 0; i < squares.size(); ++i) {
    // A square without an identity keeps nobody in its chunks, so they go and come back each
    // frame: it makes them again each time.
    if (squares[i].identity == nullptr || !wasIn(squares_, i, squares[i])) AddToSquare(squares[i]);
  }
  std::swap(squares_, squares);
  // The queue is taken whole first: a step may queue or destroy chunks. Nearest first: the
  // chunks under players, then each ring around them, then those no player covers (they hide),
  // so a player's ground is built before the edge of its view.
  std::swap(chunkScratch_, registry_->chunksToStep);
  registry_->chunksToStep.clear();
  const int32_t beyond = viewRangeInChunks / 2 + 1;
  std::vector<std::pair<int32_t, Chunk*>>& byRing = ringScratch_;
  byRing.clear();
  for (Chunk* chunk : chunkScratch_) {
    int32_t ring = beyond;
    for (const NetworkIdentity* player : chunk->players) {
      const glm::vec3 centre = RoundToChunkPosition(player->Object().transform.position, s);
      const int32_t dx = std::abs(static_cast<int32_t>(centre.x) - chunk->Key().x) / s;
      const int32_t dz = std::abs(static_cast<int32_t>(centre.z) - chunk->Key().z) / s;
      ring = std::min(ring, std::max(dx, dz));
    }
    byRing.emplace_back(ring, chunk);
  }
  std::stable_sort(byRing.begin(), byRing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [ring, chunk] : byRing) {
    if (!chunk->Object().IsDestroyed()) chunk->FrameStep();
  }
  chunkScratch_.clear();
  TrimHeightMemo();
}

template <class Fn>
void WorldGenerator::ForEachKeyOf(const PlayerSquare& square, Fn&& fn) const {
  const int32_t s = chunkSettings.sizeXZ;
  const int32_t r = viewRangeInChunks / 2;
  for (int32_t i = -r; i <= r; ++i) {
    for (int32_t j = -r; j <= r; ++j) fn(ChunkKey{square.cx + i * s, square.cz + j * s});
  }
}

void WorldGenerator::AddToSquare(const PlayerSquare& square) {
  ForEachKeyOf(square, [&](const ChunkKey& key) {
    Chunk* chunk = registry_->ChunkAt(key);
    if (chunk == nullptr) {
      GameObject& chunkObject = GetScene().CreateObject("Chunk");
      chunkObject.transform.position = glm::vec3(static_cast<float>(key.x), 0.0f, static_cast<float>(key.z));
      chunk = &chunkObject.AddComponent<Chunk>();
      chunk->settings = chunkSettings;
      chunk->Attach(*this);
    }
    if (square.identity != nullptr) chunk->players.push_back(square.identity);
    chunk->QueueStep();
  });
}

void WorldGenerator::RemoveFromSquare(const PlayerSquare& square) {
  if (square.identity == nullptr) return;
  ForEachKeyOf(square, [&](const ChunkKey& key) {
    Chunk* chunk = registry_->ChunkAt(key);
    if (chunk == nullptr) return;
    // The identity is only compared: its object may be gone already.
    auto it = std::find(chunk->players.begin(), chunk->players.end(), square.identity);
    if (it != chunk->players.end()) chunk->players.erase(it);
    chunk->QueueStep();
  });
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
  loaded.reserve(registry_->Chunks().size());
  for (auto& [key, chunk] : registry_->Chunks()) {
    loaded.push_back(ColumnRect{key.x - reach, key.z - reach, key.x + reach, key.z + reach});
  }
  terrain.KeepTilesNear(loaded);
}

}  // namespace vox
