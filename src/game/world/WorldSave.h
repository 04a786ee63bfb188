#pragma once
// One save of the world file spread over frames: the player changes copied at the moment the save
// starts, then written a slice per step into a temporary file that replaces world.bin at the end
// (WorldFileSave.h). Changes made meanwhile are not in this file; the next save has them. The file
// holds the same bytes a one-shot save at the moment of the copy writes.
//
// Logs "saved game world" when world.bin is replaced, "world not saved: <reason>" when a step
// fails. Dropping a save that has not ended leaves world.bin as it was and no temporary file.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SteppedTask.h"
#include "game/persistence/WorldFile.h"
#include "game/world/CellKey.h"
#include "game/world/Terrain.h"
#include "game/world/VoxelKind.h"

namespace vox {

class Database;
class WorldFileSave;

// The world file's content at one moment, in the order a save writes it.
struct WorldSnapshot {
  // An entry whose tag no voxel template has, kept to be written back.
  struct TaggedEntry {
    std::string tag;
    CellKey cell;
  };
  WorldHeader header;
  std::vector<TaggedEntry> tagged;  // written first: a later change to the same cell wins
  std::shared_ptr<const CellChanges> changes;  // never null
};

class WorldSave final : public SteppedTask {
 public:
  // budget: the time each step after the first spends writing. `database` must outlive the save.
  WorldSave(const Database& database, WorldSnapshot snapshot, std::chrono::steady_clock::duration budget);
  WorldSave(const WorldSave&) = delete;
  WorldSave& operator=(const WorldSave&) = delete;
  ~WorldSave() override;

  // The first step creates the temporary file, later ones write slices, the last replaces
  // world.bin. True once the save is over, written or failed (Saved tells which).
  bool Step() override;
  // Everything that is left, now.
  void Finish();
  bool Saved() const { return saved_; }
  // The time the steps took, all together.
  double WorkSeconds() const { return workSeconds_; }

 private:
  bool Advance(std::chrono::steady_clock::duration budget);
  void Fail(const std::exception& error);

  const Database& database_;
  WorldSnapshot snapshot_;
  std::chrono::steady_clock::duration budget_;
  std::unique_ptr<WorldFileSave> file_;
  bool over_ = false;
  bool saved_ = false;
  double workSeconds_ = 0.0;
};

}  // namespace vox
