#pragma once
// The server's world: the terrain rule with the player changes, the voxel catalogue, the chunks
// kept around every player, structures, and the neighbour operations that breaking and placing
// rely on. One per server scene, made when the server starts; clients have none (they only get
// the voxel objects the server spawns to them).
//
// Every frame it rebuilds, for every player, the square of viewRangeInChunks x viewRangeInChunks
// chunks around the player's chunk (creating missing chunks), then lets each chunk decide whether
// to show, keep or hide its voxels (Chunk.h).
//
// Cells are integer points; a voxel is the unit cube centred on one. Directions: forward +z,
// back -z, left -x, right +x, up +y, down -y.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRegistry.h"
#include "game/world/Chunk.h"
#include "game/world/Structure.h"
#include "game/world/Terrain.h"
#include "game/world/Voxel.h"

namespace vox {

class Database;
class ServerReplication;
class Tuning;

class WorldGenerator : public Component {
 public:
  // One voxel template of the catalogue.
  struct VoxelTemplate {
    uint32_t assetId = 0;  // 0: the kind has no template and predicts as air
    bool walkThrough = false;
  };

  Terrain terrain;
  int32_t viewRangeInChunks = 5;
  ChunkSettings chunkSettings;
  std::vector<StructureSpawnInfo> structures;
  // Layers of the colliders (players) that a structure's box must not overlap.
  uint32_t structureBlockingLayers = 1u << 0;
  // Indexed by VoxelKind.
  std::array<VoxelTemplate, 9> catalogue{};

  // Reads the authored settings ("WorldGenerator" and "Chunk"), forcing the height thresholds
  // into their order top > snow > dirt > sand > water > bottom from the top down.
  void Configure(const Tuning& tuning);
  // Fills the catalogue from the session's voxel templates: for each kind, the first template
  // whose tag is the kind's tag; a kind without one is logged and predicts as air.
  void FillCatalogue(const std::vector<const TemplateRegistry::Entry*>& voxelTemplates);
  // The server this generator spawns on; nullptr makes the server-only operations refuse.
  void AttachServer(ServerReplication* server);
  ServerReplication* Server() const { return server_; }

  // ---- the kind rule ----
  // The kind at a cell: the player change there, else the terrain; a kind without a template is air.
  VoxelKind VoxelPredictAt(int32_t x, int32_t y, int32_t z);
  // Whether each of the six neighbours predicts a solid, not walk-through voxel, checked forward,
  // back, left, right, up, then down (only above the bottom layer: below it the ground encloses).
  bool VoxelPredictOcclusionAt(int32_t x, int32_t y, int32_t z);
  bool VoxelPredictOcclusionAt(glm::vec3 position);
  bool IsSolid(VoxelKind kind) const { return kind != VoxelKind::Air && !catalogue[static_cast<size_t>(kind)].walkThrough; }
  // The kind a voxel template stands for (its tag); Air for none.
  VoxelKind KindOfTemplate(uint32_t assetId) const;

  // ---- player changes ----
  // Records what now stands in a cell (Air: emptied). Entries are never removed.
  void SetModified(const CellKey& cell, VoxelKind kind);
  size_t ModifiedCount() const { return terrain.modified.size(); }

  // ---- voxels (server) ----
  // The voxel at the cell: the one registered there, else a new one of the predicted kind,
  // spawned on the network; nullptr for air. No enclosure test: the callers make it.
  Voxel* VoxelGenerateAt(int32_t x, int32_t y, int32_t z);
  // centre + forward, back, left, right, up, down.
  static std::array<glm::vec3, 6> DirectNeighborPositions(glm::vec3 centre);
  // Creates the voxels of the six neighbour cells that have none (after the centre became air).
  void VoxelGenerateDirectNeighbors(glm::vec3 position);
  // Destroys the neighbour voxels that a voxel at `position` now encloses.
  void VoxelDestroyOccludedNeighbors(glm::vec3 position);
  // Creates the voxels of one column that are not enclosed (a chunk's show step).
  void ShowColumn(int32_t x, int32_t z);

  // ---- structures (server) ----
  // The column's draw, uniform in [0, 1]: the scene's WorldRandom reseeded with x * seed * z
  // (32-bit wrapping) and its first value. The same for every spawn entry of the column.
  float StructureDraw(int32_t x, int32_t z);
  // For every spawn entry whose probability the draw does not exceed, the fit test on the
  // column's highest voxel.
  void TryStructureAt(int32_t x, int32_t z);
  bool CanFitStructureAt(const Structure& structure, int32_t x, int32_t y, int32_t z) const;
  void SpawnStructureAt(const Structure* structure, int32_t x, int32_t y, int32_t z, GameObject* parent);

  // ---- objects (server) ----
  // Creates an object from a template and spawns it on the network; nullptr when the template is
  // unknown or the object removed itself at creation (a voxel above the top).
  GameObject* SpawnObject(uint32_t assetId, glm::vec3 position, GameObject* parent = nullptr);
  void DestroyObject(GameObject& object);

  // ---- the world file (WorldPersistence.cpp, server) ----
  // At the server's start: logs where it looks, and when a world file is there, takes its seed,
  // frequency and octaves and its player changes (tags resolved through the voxel templates). A
  // file that cannot be read to its end keeps what was read; it is moved aside, so the next save
  // cannot overwrite the only copy. Returns false when the file is still in the way (it could not
  // be moved aside): then SaveWorld refuses to write, for the whole run.
  bool LoadWorld(const Database& database, const std::vector<const TemplateRegistry::Entry*>& voxelTemplates);
  // Writes seed, frequency, octaves and every player change; logs "saved game world". False (and
  // logged) when the file cannot be written, or when loading refused saving.
  bool SaveWorld(const Database& database);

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
  bool RefuseOffServer(std::string_view operation) const;
  void TrimHeightMemo();
  // The kinds of the cells bottom..top of a column, player changes included.
  void PredictColumn(int32_t x, int32_t z, std::vector<VoxelKind>& kinds);
  static uint64_t ColumnKey(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }

  ServerReplication* server_ = nullptr;
  WorldRegistry* registry_ = nullptr;
  std::unordered_set<uint64_t> modifiedColumns_;  // columns with at least one player change
  std::array<std::vector<VoxelKind>, 5> columnScratch_;
  std::vector<Chunk*> chunkScratch_;
  bool saveRefused_ = false;
  // World file entries whose tag no voxel template has, kept to be written back.
  struct UnknownEntry {
    std::string tag;
    CellKey cell;
  };
  std::vector<UnknownEntry> unknownEntries_;
  uint64_t chunksDestroyedAtTrim_ = 0;
  double lastMemoTrim_ = 0.0;
};

}  // namespace vox
