#pragma once
// The rule of crafting: the first authored recipe that a player's crafting slots match, and the
// craft itself, which takes one unit from every filled slot and puts the result into an empty
// inventory slot.
#include <cstdint>

#include "game/data/SyncListItem.h"

namespace vox {

class RecipeTemplate;

class CraftingSlots {
 public:
  explicit CraftingSlots(SyncListItem& list) : list_(list) {}

  // The recipe to craft from the slots, or nullptr. A recipe file that cannot be loaded refuses
  // the craft with an error line instead of taking the server down from inside a command.
  const RecipeTemplate* Recipe() const;
  // Crafts into inventory[toIndex] when that slot exists and is empty and a recipe matches;
  // false (nothing changed) otherwise.
  bool CraftInto(SyncListItem& inventory, int32_t toIndex);

 private:
  SyncListItem& list_;
};

}  // namespace vox
