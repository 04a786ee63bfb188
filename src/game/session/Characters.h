#pragma once
// Characters between their files and their player objects, on the server: create a new
// character's file, build a player object from a file, and save a player.
//
// Saves and creations encode the record here, on the caller's thread (that reads game state), and
// hand the bytes to a CharacterWriter, which writes the file on its own thread: no save waits for
// the disk. Until a write is done its bytes are the character's newest state, so Exists and Load
// look at the writer's queue before the file, and a character that leaves and comes back at once
// gets what it left with. TakeFinished reports how the writes ended.
//
// A character that cannot be loaded (a file that does not parse, or holds a value no play can make:
// CharacterLimits.h) yields no player object; its file is left exactly as it was, so no later save
// can overwrite it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/persistence/CharacterRecord.h"
#include "game/persistence/CharacterWriter.h"
#include "game/persistence/Database.h"

namespace vox {

class GameObject;
class Player;
class Scene;

// What a player object holds of its character.
CharacterRecord RecordOf(const Player& player);

class Characters {
 public:
  // database must outlive this object.
  explicit Characters(Database& database);

  // True when anything stands at the character's path, or its file is still to be written. Throws
  // DatabaseError when that cannot be found out (the Characters folder cannot be searched).
  bool Exists(const std::string& name) const;
  // Queues the file of a new character at the start position, with the template's default items
  // and equipment and full health. False (logged) when the template is missing or the record
  // cannot be encoded; a write that fails later is reported by TakeFinished.
  bool Create(Scene& scene, const std::string& name, glm::vec3 startPosition);
  // A new, not yet spawned player object built from the newest state of the character (bytes still
  // queued, else the file); nullptr (logged) when there is none, the template is missing, or the
  // file cannot be read or holds a value outside the scene's CharacterLimits (one error line names
  // the file and the value). Nothing is left behind on failure.
  GameObject* Load(Scene& scene, const std::string& name);
  // Queues the player's file and returns the write's ticket (CharacterWriter::Outcome); nullopt
  // (logged) when the record cannot be encoded or the name is refused.
  std::optional<uint64_t> Save(const Player& player);
  // How the writes finished since the last call, in that order; each failure is logged as
  // "character NAME could not be saved: REASON".
  std::vector<CharacterWriter::Outcome> TakeFinished();
  // Blocks until every queued write is done.
  void Flush() { writer_.Flush(); }
  // Writes queued or running whose outcome TakeFinished has not yet given.
  size_t Outstanding() const { return writer_.Outstanding(); }

 private:
  Database& database_;
  CharacterWriter writer_;  // after database_: it writes through it
};

}  // namespace vox
