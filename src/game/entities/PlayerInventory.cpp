// The inventory of a Player: queries, the stacking rules for adding and removing amounts, and the
// four commands that rearrange or use it; the slot-to-slot moves take their list, so the crafting
// slots use them too. Every change is made on the server and reaches the clients as a
// single-element change of the replicated list.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "game/entities/Player.h"

namespace vox {

namespace {
int32_t Count(const SyncListItem& list) { return static_cast<int32_t>(list.size()); }
}  // namespace

int32_t Player::GetInventoryIndexByName(const std::string& itemName) const {
  for (int32_t i = 0; i < Count(inventory()); ++i) {
    if (inventory()[i].valid && inventory()[i].name == itemName) return i;
  }
  return -1;
}

int32_t Player::InventorySlotsFree() const {
  return static_cast<int32_t>(std::count_if(inventory().begin(), inventory().end(), [](const Item& i) { return !i.valid; }));
}

int32_t Player::InventoryCountAmount(const std::string& itemName) const {
  int32_t total = 0;
  for (const Item& item : inventory()) {
    if (item.valid && item.name == itemName) total += item.amount;
  }
  return total;
}

bool Player::InventoryRemoveAmount(const std::string& itemName, int32_t amount) {
  // Nothing to take: the answer of the walk (true once a slot of the item is met), but no slot is
  // touched; a negative take would add units.
  if (amount <= 0) return GetInventoryIndexByName(itemName) >= 0;
  for (int32_t i = 0; i < Count(inventory()); ++i) {
    Item item = inventory()[i];
    if (!item.valid || item.name != itemName) continue;
    int32_t take = std::min(amount, item.amount);
    item.amount -= take;
    if (item.amount == 0) item.valid = false;
    inventory().Set(i, item);
    amount -= take;
    if (amount == 0) return true;
  }
  return false;
}

bool Player::InventoryCanAddAmount(const ItemTemplate& item, int32_t amount) const {
  int64_t left = amount;
  for (int32_t i = 0;; ++i) {
    if (i >= Count(inventory())) return false;
    const Item& slot = inventory()[i];
    if (!slot.valid) {
      left -= item.maxStack;
    } else if (slot.name == item.name) {
      left -= TemplateOf(slot).maxStack - slot.amount;
    }
    if (left <= 0) return true;
  }
}

bool Player::InventoryAddAmount(const ItemTemplate& item, int32_t amount) {
  if (!InventoryCanAddAmount(item, amount)) return false;
  // Nothing to add fits, and changes nothing: an empty slot must not become a valid slot of 0 or
  // fewer units, nor a stack shrink.
  if (amount <= 0) return true;
  for (int32_t i = 0; i < Count(inventory()); ++i) {
    Item slot = inventory()[i];
    if (!slot.valid) {
      int32_t put = std::min(amount, item.maxStack);
      inventory().Set(i, MakeItem(item, put));
      amount -= put;
    } else if (slot.name == item.name) {
      int32_t put = std::min(amount, TemplateOf(slot).maxStack - slot.amount);
      slot.amount += put;
      inventory().Set(i, slot);
      amount -= put;
    }
    if (amount <= 0) return true;
  }
  spdlog::error("inventory add failed: {} {}", LogText(item.name), amount);
  return false;
}

int32_t Player::ToolbarToInventory(int32_t index) const {
  if (inventory().empty()) return -1;
  return index + Count(inventory()) - toolbarSize;
}

bool Player::ValidPair(int32_t fromIndex, int32_t toIndex, int32_t count) const {
  return StateAllowsCommands() && fromIndex >= 0 && fromIndex < count && toIndex >= 0 && fromIndex != toIndex &&
         toIndex < count;
}

void Player::DoSwapInventoryInventory(int32_t fromIndex, int32_t toIndex) { SwapSlots(inventory(), fromIndex, toIndex); }
void Player::DoInventorySplit(int32_t fromIndex, int32_t toIndex) { SplitSlot(inventory(), fromIndex, toIndex); }
void Player::DoInventoryMerge(int32_t fromIndex, int32_t toIndex) { MergeSlots(inventory(), fromIndex, toIndex); }

void Player::SwapSlots(SyncListItem& list, int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex, Count(list))) return;
  Item from = list[fromIndex];
  Item to = list[toIndex];
  list.Set(fromIndex, to);
  list.Set(toIndex, from);
}

void Player::SplitSlot(SyncListItem& list, int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex, Count(list))) return;
  Item source = list[fromIndex];
  Item target = list[toIndex];
  if (!source.valid || target.valid || source.amount < 2) return;
  int32_t half = source.amount / 2;
  Item split = source;
  split.amount = half;
  source.amount -= half;
  list.Set(fromIndex, source);
  list.Set(toIndex, split);
}

void Player::MergeSlots(SyncListItem& list, int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex, Count(list))) return;
  Item source = list[fromIndex];
  Item target = list[toIndex];
  if (!source.valid || !target.valid || source.name != target.name) return;
  int64_t total = static_cast<int64_t>(source.amount) + target.amount;
  int32_t kept = static_cast<int32_t>(std::min<int64_t>(total, TemplateOf(target).maxStack));
  target.amount = kept;
  source.amount = static_cast<int32_t>(total - kept);
  if (source.amount == 0) source.valid = false;
  if (target.amount == 0) target.valid = false;  // an item that cannot stack gives its units away
  list.Set(fromIndex, source);
  list.Set(toIndex, target);
}

void Player::DoUseInventoryItem(int32_t index) {
  if (!StateAllowsCommands() || index < 0 || index >= Count(inventory())) return;
  const Item item = inventory()[index];
  if (!item.valid) return;
  const ItemTemplate& itemTemplate = TemplateOf(item);
  if (itemTemplate.category.rfind("Potion", 0) == 0) {
    AddHealth(itemTemplate.usageHealth);
    if (itemTemplate.usageDestroy) {
      Item used = item;
      used.amount -= 1;
      if (used.amount <= 0) used.valid = false;
      inventory().Set(index, used);
    }
  } else if (itemTemplate.category.rfind("Equipment", 0) == 0) {
    // Every accepting slot is offered a swap in turn, judged by the item as it arrived.
    for (int32_t e = 0; e < static_cast<int32_t>(equipmentTypes.size()); ++e) {
      if (CanEquip(equipmentTypes[e], item)) SwapInventoryEquip(index, e);
    }
  }
}

}  // namespace vox
