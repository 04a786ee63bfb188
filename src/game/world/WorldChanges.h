#pragma once
// What players changed in the world, and the world file that keeps it: every cell a player broke
// or placed (kept in the terrain's map of changes, which the kind rule reads first), the columns
// that hold such a cell, and the file entries whose tags no voxel template has. The file keeps
// only seed, frequency, octaves and the changes; everything else is regenerated from them. One
// per world generator, on the server.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/TemplateRegistry.h"
#include "game/world/Terrain.h"
#include "game/world/WorldSave.h"

namespace vox {

class Database;

class WorldChanges {
 public:
  // Changes go into the terrain's map; the world file's settings replace the terrain's.
  explicit WorldChanges(Terrain& terrain) : terrain_(terrain) {}

  // Records what now stands in a cell (Air: emptied). Entries are never removed.
  void Record(const CellKey& cell, VoxelKind kind) {
    terrain_.modified[cell] = kind;
    changedColumns_.insert(ColumnKey(cell.x, cell.z));
  }
  size_t Count() const { return terrain_.modified.size(); }
  // Whether some cell of the column holds a change.
  bool ColumnChanged(int32_t x, int32_t z) const { return changedColumns_.count(ColumnKey(x, z)) != 0; }

  // ---- the world file (server) ----
  // At the server's start: logs where it looks, and when a world file is there, takes its seed,
  // frequency and octaves and its player changes (tags resolved through the voxel templates). A
  // file that cannot be read to its end keeps what was read; it is moved aside, so the next save
  // cannot overwrite the only copy. Returns false when the file is still in the way (it could not
  // be moved aside): then SaveWorld refuses to write, for the whole run.
  bool LoadWorld(const Database& database, const std::vector<const TemplateRegistry::Entry*>& voxelTemplates);
  // Writes seed, frequency, octaves and every player change; logs "saved game world". False (and
  // logged) when the file cannot be written, or when loading refused saving.
  bool SaveWorld(const Database& database);
  // The same save spread over frames (WorldSave.h): the changes of this moment are copied now and
  // written by the task's steps, `budget` of time each. Nullptr (and the same error line as
  // SaveWorld) when loading refused saving.
  std::unique_ptr<WorldSave> StartSave(const Database& database, std::chrono::steady_clock::duration budget);
  // What SaveWorld would write now.
  WorldSnapshot Snapshot();

 private:
  static void LogSaveRefused();
  static uint64_t ColumnKey(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }

  Terrain& terrain_;
  std::unordered_set<uint64_t> changedColumns_;
  bool saveRefused_ = false;
  // World file entries whose tag no voxel template has, kept to be written back.
  std::vector<WorldSnapshot::TaggedEntry> unknownEntries_;
  // The copy of the changes that the last snapshot took, taken again in place by the next one
  // once no save holds it: a fresh copy of a million changes spends most of its time on the
  // system's first touch of its new pages.
  std::shared_ptr<CellChanges> copy_;
};

}  // namespace vox
