#pragma once
// Everything a character file holds: the state of a character while it is not logged in. The
// player component fills one before a save and applies one after a load; this folder only turns it
// into file bytes and back, and keeps every slot exactly as given (empty slots, unknown item names
// and all): deciding what a slot means is the game's job, and what play can make is
// CharacterLimits.h's.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "game/data/Item.h"

namespace vox {

struct CharacterRecord {
  glm::vec3 position{0.0f};
  int32_t health = 0;
  int32_t toolbarSelection = 0;
  // Slot i of each list is slot i in the game; a list has as many slots as the file holds.
  std::vector<Item> inventory;
  std::vector<Item> equipment;
  std::vector<Item> craftingItems;

  // Floats compare by value (NaN != NaN, -0 == 0); tests that need bit equality compare bits.
  friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
};

}  // namespace vox
