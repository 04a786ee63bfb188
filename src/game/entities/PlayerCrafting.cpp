// The crafting slots of a Player: moving items between them and the inventory, and crafting the
// first authored recipe that the slots match. Like every command body these run on the server; each
// changed slot reaches the clients as a single-element change of its list.
#include <spdlog/spdlog.h>

#include "game/data/RecipeTemplate.h"
#include "game/entities/Player.h"

namespace vox {

namespace {

int32_t SlotCount(const SyncListItem& list) { return static_cast<int32_t>(list.size()); }

// The recipe to craft from these slots, or nullptr. A recipe file that cannot be loaded refuses
// the craft with an error line instead of taking the server down from inside a command.
const RecipeTemplate* RecipeFor(const std::vector<Item>& slots) {
  try {
    return RecipeTemplate::dict().FirstCraftableWith(slots);
  } catch (const RecipeTemplateError& e) {
    spdlog::error("craft refused: {}", e.what());
  } catch (const ItemTemplateError& e) {
    spdlog::error("craft refused: {}", e.what());
  }
  return nullptr;
}

}  // namespace

void Player::DoSwapInventoryCraftingItems(int32_t inventoryIndex, int32_t craftingIndex) {
  if (!StateAllowsCommands()) return;
  if (inventoryIndex < 0 || inventoryIndex >= SlotCount(inventory())) return;
  if (craftingIndex < 0 || craftingIndex >= SlotCount(craftingItems())) return;
  Item fromInventory = inventory()[inventoryIndex];
  Item fromCrafting = craftingItems()[craftingIndex];
  inventory().Set(inventoryIndex, fromCrafting);
  craftingItems().Set(craftingIndex, fromInventory);
}

void Player::DoSwapCraftingItemsCraftingItems(int32_t fromIndex, int32_t toIndex) {
  SwapSlots(craftingItems(), fromIndex, toIndex);
}
void Player::DoCraftingItemsSplit(int32_t fromIndex, int32_t toIndex) { SplitSlot(craftingItems(), fromIndex, toIndex); }
void Player::DoCraftingItemsMerge(int32_t fromIndex, int32_t toIndex) { MergeSlots(craftingItems(), fromIndex, toIndex); }

void Player::DoCraft(int32_t toIndex) {
  if (!StateAllowsCommands()) return;
  if (toIndex < 0 || toIndex >= SlotCount(inventory())) return;
  // The result never stacks onto what the slot holds, not even onto the same item.
  if (inventory()[toIndex].valid) return;
  const std::vector<Item> slots = craftingItems().Items();
  const RecipeTemplate* recipe = RecipeFor(slots);
  if (recipe == nullptr || recipe->result.empty()) return;
  const Item made{recipe->result, true, 1};
  // Every filled slot gives one unit, a slot the recipe left open included: what lay there was
  // part of the layout that matched.
  for (int32_t i = 0; i < SlotCount(craftingItems()); ++i) {
    Item slot = craftingItems()[i];
    if (!slot.valid) continue;
    slot.amount -= 1;
    if (slot.amount <= 0) slot.valid = false;
    craftingItems().Set(i, slot);
  }
  inventory().Set(toIndex, made);
}

}  // namespace vox
