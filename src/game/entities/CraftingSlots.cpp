#include "game/entities/CraftingSlots.h"

#include <spdlog/spdlog.h>

#include "game/data/RecipeTemplate.h"
#include "game/entities/ItemSlots.h"

namespace vox {

const RecipeTemplate* CraftingSlots::Recipe() const {
  try {
    return RecipeTemplate::dict().FirstCraftableWith(list_.Items());
  } catch (const RecipeTemplateError& e) {
    spdlog::error("craft refused: {}", e.what());
  } catch (const ItemTemplateError& e) {
    spdlog::error("craft refused: {}", e.what());
  }
  return nullptr;
}

bool CraftingSlots::CraftInto(SyncListItem& inventory, int32_t toIndex) {
  if (!ItemSlots(inventory).Contains(toIndex)) return false;
  // The result never stacks onto what the slot holds, not even onto the same item.
  if (inventory[toIndex].valid) return false;
  const RecipeTemplate* recipe = Recipe();
  if (recipe == nullptr || recipe->result.empty()) return false;
  const Item made{recipe->result, true, 1};
  // Every filled slot gives one unit, a slot the recipe left open included: what lay there was
  // part of the layout that matched.
  ItemSlots slots(list_);
  for (int32_t i = 0; i < slots.Count(); ++i) {
    if (list_[i].valid) slots.TakeOne(i);
  }
  inventory.Set(toIndex, made);
  return true;
}

}  // namespace vox
