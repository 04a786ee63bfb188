#pragma once
// Characters between their files and their player objects, on the server: create a new
// character's file, build a player object from a file, and save a player.
//
// A character that cannot be loaded (a file that does not parse, or holds a value no play can make:
// CharacterLimits.h) yields no player object; its file is left exactly as it was, so no later save
// can overwrite it.
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "game/persistence/CharacterRecord.h"
#include "game/persistence/Database.h"

namespace vox {

class GameObject;
class Player;
class Scene;

// What a player object holds of its character.
CharacterRecord RecordOf(const Player& player);

class Characters {
 public:
  explicit Characters(Database& database) : database_(database) {}

  // True when anything stands at the character's path. Throws DatabaseError when that cannot be
  // found out (the Characters folder cannot be searched).
  bool Exists(const std::string& name) const;
  // Writes the file of a new character at the start position, with the template's default items
  // and equipment and full health. False (logged) when the template is missing or the file cannot
  // be written.
  bool Create(Scene& scene, const std::string& name, glm::vec3 startPosition);
  // A new, not yet spawned player object built from the file; nullptr (logged) when there is no
  // file, the template is missing, or the file cannot be read or holds a value outside the scene's
  // CharacterLimits (one error line names the file and the value). Nothing is left behind on
  // failure.
  GameObject* Load(Scene& scene, const std::string& name);
  // Writes the player's file; false (logged) when it cannot be written.
  bool Save(const Player& player);

 private:
  Database& database_;
};

}  // namespace vox
