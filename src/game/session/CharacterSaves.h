#pragma once
// Saving the server's player characters: one player (on leaving), everyone at once (a graceful
// stop), and everyone spread over the next frames on a disk-time budget per frame (the periodic
// save), so that saving hundreds of players never stalls one frame.
//
// A save that works logs "saved:NAME"; one that fails is logged as an error by the store.
#include <cstddef>
#include <cstdint>
#include <functional>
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

  void Save(const Player& player);
  // Runs after every character save with its seconds and whether the file was written.
  std::function<void(double seconds, bool saved)> onSaved;
  // Saves the players of this moment over the next frames. While an earlier round still runs, its
  // task goes on with the fresh list instead of a second task starting. A player who leaves
  // meanwhile is skipped here: leaving saves them.
  void SaveEveryoneOverFrames();
  // Saves every player now and drops what a spread-out round had still to do.
  void SaveEveryoneNow();
  // Players still to be saved by the running spread-out round.
  size_t Pending() const { return pending_.size(); }

 private:
  std::vector<uint32_t> PlayerNetIds() const;
  void SavePlayer(uint32_t netId);

  Component& owner_;
  const ServerReplication& objects_;
  Characters& store_;
  std::vector<uint32_t> pending_;
};

}  // namespace vox
