#pragma once
// The server's world, generated and streamed: the terrain rule, the voxel catalogue, and the
// chunks kept around every player. It owns the parts that change the world on top of that: the
// player changes and their file (WorldChanges), the voxel objects (VoxelSpawner) and the
// structures (StructurePlacer), all spawning through one NetworkSpawner. One per server scene,
// made when the server starts; clients have none (they only get the voxel objects the server
// spawns to them).
//
// Every frame it rebuilds, for every player, the square of viewRangeInChunks x viewRangeInChunks
// chunks around the player's chunk (creating missing chunks), then lets each chunk decide whether
// to show, keep or hide its voxels (Chunk.h).
//
// Cells are integer points; a voxel is the unit cube centred on one. Directions: forward +z,
// back -z, left -x, right +x, up +y, down -y.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkSpawner.h"
#include "game/world/Chunk.h"
#include "game/world/StructurePlacer.h"
#include "game/world/Terrain.h"
#include "game/world/Voxel.h"
#include "game/world/VoxelKind.h"
#include "game/world/VoxelSpawner.h"
#include "game/world/WorldChanges.h"

namespace vox {

class ServerReplication;
class Tuning;

class WorldGenerator : public Component {
 public:
  WorldGenerator() : changes_(terrain), voxels_(*this), structures_(*this) {}

  // One voxel template of the catalogue.
  struct VoxelTemplate {
    uint32_t assetId = 0;  // 0: the kind has no template and predicts as air
    bool walkThrough = false;
  };

  Terrain terrain;
  int32_t viewRangeInChunks = 5;
  ChunkSettings chunkSettings;
  // Indexed by VoxelKind.
  std::array<VoxelTemplate, kVoxelKindCount> catalogue{};

  // Reads the authored settings ("WorldGenerator" and "Chunk"), forcing the height thresholds
  // into their order top > snow > dirt > sand > water > bottom from the top down.
  void Configure(const Tuning& tuning);
  // Fills the catalogue from the session's voxel templates: for each kind, the first template
  // whose tag is the kind's tag; a kind without one is logged and predicts as air.
  void FillCatalogue(const std::vector<const TemplateRegistry::Entry*>& voxelTemplates);
  // The server this generator spawns on; nullptr makes the server-only operations refuse.
  void AttachServer(ServerReplication* server) { spawner_->SetServer(server); }
  ServerReplication* Server() const { return spawner_->Server(); }
  // False while a server is attached; else warns "<operation> is server-only" and gives true.
  bool RefuseOffServer(std::string_view operation) const;

  // ---- the parts ----
  WorldChanges& Changes() { return changes_; }
  const WorldChanges& Changes() const { return changes_; }
  VoxelSpawner& Voxels() { return voxels_; }
  StructurePlacer& Structures() { return structures_; }
  // Spawns and destroys on the attached server (the scene alone without one).
  const NetworkSpawner& Spawner() const { return *spawner_; }
  WorldRegistry& Registry() const { return *registry_; }

  // ---- the kind rule ----
  // The kind at a cell: the player change there, else the terrain; a kind without a template is air.
  VoxelKind VoxelPredictAt(int32_t x, int32_t y, int32_t z) {
    VoxelKind kind = terrain.PredictAt(x, y, z);
    return catalogue[static_cast<size_t>(kind)].assetId != 0 ? kind : VoxelKind::Air;
  }
  bool IsSolid(VoxelKind kind) const { return kind != VoxelKind::Air && !catalogue[static_cast<size_t>(kind)].walkThrough; }
  // The kind a voxel template stands for (its tag); Air for none.
  VoxelKind KindOfTemplate(uint32_t assetId) const;

  // The live chunks in each state, indexed by ChunkState.
  std::array<size_t, 4> ChunkCountByState() const;
  // Whether a live chunk holds the column.
  bool ChunkLoadedAt(int32_t x, int32_t z) const;

  // Where a new character stands: the position moved up or down to the first air cell above the
  // terrain of its column (with air above it for the head), feet on the face below.
  glm::vec3 SurfaceStart(glm::vec3 position);

  // The chunk bookkeeping of one frame (also run by Update on a server).
  void UpdateChunks();
  // Seconds between two trims of the column-height memo to the loaded area.
  double memoTrimInterval = 10.0;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void TrimHeightMemo();

  // A player's view square as a pass left it in the chunks' `players`. A pass touches only the
  // squares of the players that came, went or crossed into another chunk since the last one.
  struct PlayerSquare {
    GameObject* object;
    NetworkIdentity* identity;  // nullptr: the square's chunks exist, but the player observes nothing
    int32_t cx;
    int32_t cz;
    bool operator==(const PlayerSquare&) const = default;
  };
  // Calls fn(key) for each chunk position of the square.
  template <class Fn>
  void ForEachKeyOf(const PlayerSquare& square, Fn&& fn) const;
  void AddToSquare(const PlayerSquare& square);
  void RemoveFromSquare(const PlayerSquare& square);

  WorldRegistry* registry_ = nullptr;
  // Made at Awake, when the scene is known.
  std::optional<NetworkSpawner> spawner_;
  WorldChanges changes_;
  VoxelSpawner voxels_;
  StructurePlacer structures_;
  std::vector<Chunk*> chunkScratch_;
  std::vector<std::pair<int32_t, Chunk*>> ringScratch_;
  std::vector<PlayerSquare> squares_;
  std::vector<PlayerSquare> squaresScratch_;
  uint64_t occupiedChunksDestroyedSeen_ = 0;
  uint64_t chunksDestroyedAtTrim_ = 0;
  double lastMemoTrim_ = 0.0;
};

}  // namespace vox
