// The inventory commands of a Player and its queries, on the stacking rules of ItemSlots. Like
// every command body these run on the server.
#include "game/entities/ItemSlots.h"
#include "game/entities/Player.h"

namespace vox {

// The const queries read through an ItemSlotsView and the changes go through an ItemSlots, each a
// temporary built over inventory() for the one call.
int32_t Player::GetInventoryIndexByName(const std::string& itemName) const {
  return ItemSlotsView(inventory()).IndexOf(itemName);
}
int32_t Player::InventorySlotsFree() const { return ItemSlotsView(inventory()).FreeCount(); }
int32_t Player::InventoryCountAmount(const std::string& itemName) const {
  return ItemSlotsView(inventory()).CountAmount(itemName);
}
bool Player::InventoryRemoveAmount(const std::string& itemName, int32_t amount) {
  return ItemSlots(inventory()).RemoveAmount(itemName, amount);
}
bool Player::InventoryCanAddAmount(const ItemTemplate& item, int32_t amount) const {
  return ItemSlotsView(inventory()).CanAddAmount(item, amount);
}
// PickUp relies on the result: it destroys the drop only after true, so false leaves the item in
// the world.
bool Player::InventoryAddAmount(const ItemTemplate& item, int32_t amount) {
  return ItemSlots(inventory()).AddAmount(item, amount);
}

// The toolbar is the last toolbarSize slots of the inventory: with 30 slots and a toolbarSize of
// 10, toolbar index 0 is slot 20 and index 9 is slot 29. The index is not checked here; LateUpdate
// tests the result's range before using it.
int32_t Player::ToolbarToInventory(int32_t index) const {
  if (inventory().empty()) return -1;
  return index + static_cast<int32_t>(inventory().size()) - toolbarSize;
}

void Player::DoSwapInventoryInventory(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(inventory()).Swap(fromIndex, toIndex);
}
void Player::DoInventorySplit(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(inventory()).Split(fromIndex, toIndex);
}
void Player::DoInventoryMerge(int32_t fromIndex, int32_t toIndex) {
  if (StateAllowsCommands()) ItemSlots(inventory()).Merge(fromIndex, toIndex);
}

void Player::DoUseInventoryItem(int32_t index) {
  ItemSlots slots(inventory());
  if (!StateAllowsCommands() || !slots.Contains(index)) return;
  // A copy, since a swap with the equipment replaces what this slot holds while the loop below
  // still judges the item.
  const Item item = inventory()[index];
  if (!item.valid) return;
  const ItemTemplate& itemTemplate = TemplateOf(item);
  // A prefix test: "PotionSmall" would count as a potion, "SmallPotion" would not.
  if (itemTemplate.category.rfind("Potion", 0) == 0) {
    AddHealth(itemTemplate.usageHealth);
    if (itemTemplate.usageDestroy) slots.TakeOne(index);
  } else if (itemTemplate.category.rfind("Equipment", 0) == 0) {
    // Every accepting slot is offered a swap in turn, judged by the item as it arrived.
    for (int32_t e = 0; e < static_cast<int32_t>(equipmentTypes.size()); ++e) {
      if (CanEquip(equipmentTypes[e], item)) SwapInventoryEquip(index, e);
    }
  }
}

}  // namespace vox
