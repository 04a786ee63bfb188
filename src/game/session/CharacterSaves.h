#pragma once
// Saving the server's player characters: one player (on leaving), everyone at once (a graceful
// stop), and everyone spread over the next frames on a disk-time budget per frame (the periodic
// save), so that saving hundreds of players never stalls one frame. A save encodes the character
// here and queues its file with the store (Characters.h), whose writer thread waits for the disk;
// ReportFinished, once a frame, reports the writes that ended.
//
// A save is reported once its file, or that of a newer save of the same character, is on disk:
// "saved:NAME" then; one that fails is logged as an error by the store.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vox {

class Characters;
class Component;
class Player;
class ServerReplication;

class CharacterSaves {
 public:
  // owner: the component that holds this object; its scene runs the spread-out save, which ends
  // when the owner is destroyed. objects: the server's spawned objects, where the players are.
  // store: writes the character files. All three must outlive this object.
  CharacterSaves(Component& owner, const ServerReplication& objects, Characters& store);
  CharacterSaves(const CharacterSaves&) = delete;
  CharacterSaves& operator=(const CharacterSaves&) = delete;
  // Finishes the queued writes and reports them (FinishWrites).
  ~CharacterSaves();

  void Save(const Player& player);
  // Runs once a character save is reported, with the seconds its file took to write (the encoding
  // only, for a record that could not be encoded) and whether the file was written.
  std::function<void(double seconds, bool saved)> onSaved;
  // Saves the players of this moment over the next frames. While an earlier round still runs, its
  // task goes on with the fresh list instead of a second task starting. A player who leaves
  // meanwhile is skipped here: leaving saves them.
  void SaveEveryoneOverFrames();
  // Saves every player now and drops what a spread-out round had still to do.
  void SaveEveryoneNow();
  // Reports the saves whose writes ended since the last call. Call it once a frame.
  void ReportFinished();
  // Waits until every queued write has ended, and reports them all.
  void FinishWrites();
  // Players still to be saved by the running spread-out round, or whose saves are not yet reported.
  size_t Pending() const { return pending_.size() + awaited_.size(); }

 private:
  // Every spawned object with a Player: the walk over all spawned objects, voxels too, that the
  // save at the stop can afford.
  std::vector<uint32_t> PlayerNetIds() const;
  // The connections' player objects only, for the periodic rounds: a walk over every spawned
  // object would cost a frame tens of milliseconds with a large world loaded.
  std::vector<uint32_t> ConnectionPlayerNetIds() const;
  void SavePlayer(uint32_t netId);

  Component& owner_;
  const ServerReplication& objects_;
  Characters& store_;
  std::vector<uint32_t> pending_;
  // Name -> the ticket of its newest save not yet reported.
  std::unordered_map<std::string, uint64_t> awaited_;
};

}  // namespace vox
