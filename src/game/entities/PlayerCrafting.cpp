// The crafting commands of a Player: moving items between the crafting slots and the inventory,
// and crafting (the rule is CraftingSlots'). Like every command body these run on the server;
// each changed slot reaches the clients as a single-element change of its list.
#include "game/entities/CraftingSlots.h"
#include "game/entities/ItemSlots.h"
#include "game/entities/Player.h"

namespace vox {

void Player::DoSwapInventoryCraftingItems(int32_t inventoryIndex, int32_t craftingIndex) {
  if (!StateAllowsCommands()) return;
  if (!ItemSlots(inventory()).Contains(inventoryIndex) || !ItemSlots(craftingItems()).Contains(craftingIndex)) return;
  Item fromInventory = inventory()[inventoryIndex];
  Item fromCrafting = craftingItems()[craftingIndex];
  inventory().Set(inventoryIndex, fromCrafting);
  craftingItems().Set(craftingIndex, fromInventory);
}

void Player::DoSwapCraftingItemsCraftingItems(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(craftingItems()).Swap(fromIndex, toIndex);
}
void Player::DoCraftingItemsSplit(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(craftingItems()).Split(fromIndex, toIndex);
}
void Player::DoCraftingItemsMerge(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(craftingItems()).Merge(fromIndex, toIndex);
}

void Player::DoCraft(int32_t toIndex) {
  if (StateAllowsCommands()) CraftingSlots(craftingItems()).CraftInto(inventory(), toIndex);
}

}  // namespace vox
