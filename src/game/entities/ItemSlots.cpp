/*
 * Walks a list of item slots from index 0 upwards to answer questions about it and to move units
 * between its slots. A slot whose valid flag is off counts as empty, whatever name or amount it
 * still holds, so each search tests valid before it compares names. The changing methods copy a
 * slot out, edit the copy and write it back with Set; the edit alone would leave the list as it
 * was. AddAmount asks CanAddAmount first and then repeats the same walk, so the two must agree on
 * how much each slot can take.
 */
#include "game/entities/ItemSlots.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"

namespace vox {

int32_t ItemSlotsView::IndexOf(const std::string& itemName) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (list_[i].valid && list_[i].name == itemName) return i;
  }
  return -1;
}

int32_t ItemSlotsView::FreeCount() const {
  return static_cast<int32_t>(std::count_if(list_.begin(), list_.end(), [](const Item& i) { return !i.valid; }));
}

int32_t ItemSlotsView::CountAmount(const std::string& itemName) const {
  int32_t total = 0;
  for (const Item& item : list_) {
    if (item.valid && item.name == itemName) total += item.amount;
  }
  return total;
}

bool ItemSlots::RemoveAmount(const std::string& itemName, int32_t amount) {
  // Nothing to take: the answer of the walk (true once a slot of the item is met), but no slot is
  // touched; a negative take would add units.
  if (amount <= 0) return IndexOf(itemName) >= 0;
  // With stacks of 3 and 5 and an amount of 4, the first slot gives 3 and is emptied, and the
  // second gives 1 and keeps 4.
  for (int32_t i = 0; i < Count(); ++i) {
    Item item = list_[i];
    if (!item.valid || item.name != itemName) continue;
    int32_t take = std::min(amount, item.amount);
    item.amount -= take;
    if (item.amount == 0) item.valid = false;
    list_.Set(i, item);
    amount -= take;
    if (amount == 0) return true;
  }
  return false;
}

bool ItemSlotsView::CanAddAmount(const ItemTemplate& item, int32_t amount) const {
  int64_t left = amount;
  for (int32_t i = 0;; ++i) {
    // Tested before the remainder, so a list without slots refuses even an amount of 0.
    if (i >= Count()) return false;
    const Item& slot = list_[i];
    if (!slot.valid) {
      left -= item.maxStack;
    } else if (slot.name == item.name) {
      left -= TemplateOf(slot).maxStack - slot.amount;
    }
    if (left <= 0) return true;
  }
}

bool ItemSlots::AddAmount(const ItemTemplate& item, int32_t amount) {
  if (!CanAddAmount(item, amount)) return false;
  // Nothing to add fits, and changes nothing: an empty slot must not become a valid slot of 0 or
  // fewer units, nor a stack shrink.
  if (amount <= 0) return true;
  for (int32_t i = 0; i < Count(); ++i) {
    Item slot = list_[i];
    if (!slot.valid) {
      int32_t put = std::min(amount, item.maxStack);
      list_.Set(i, MakeItem(item, put));
      amount -= put;
    } else if (slot.name == item.name) {
      // A stack of 8 with a maximum of 10 takes 2 of 5 units, and the other 3 go on to later
      // slots.
      int32_t put = std::min(amount, TemplateOf(slot).maxStack - slot.amount);
      slot.amount += put;
      list_.Set(i, slot);
      amount -= put;
    }
    if (amount <= 0) return true;
  }
  spdlog::error("inventory add failed: {} {}", LogText(item.name), amount);
  return false;
}

void ItemSlots::TakeOne(int32_t index) {
  Item slot = list_[index];
  slot.amount -= 1;
  if (slot.amount <= 0) slot.valid = false;
  list_.Set(index, slot);
}

void ItemSlots::Swap(int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex)) return;
  Item from = list_[fromIndex];
  Item to = list_[toIndex];
  // Both slots were copied above, because this write replaces the item that the next one has to
  // store.
  list_.Set(fromIndex, to);
  list_.Set(toIndex, from);
}

void ItemSlots::Split(int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex)) return;
  Item source = list_[fromIndex];
  Item target = list_[toIndex];
  if (!source.valid || target.valid || source.amount < 2) return;
  // A stack of 5 gives 2 and keeps 3; as amounts below 2 were refused, neither side ends up with
  // 0.
  int32_t half = source.amount / 2;
  Item split = source;
  split.amount = half;
  source.amount -= half;
  list_.Set(fromIndex, source);
  list_.Set(toIndex, split);
}

void ItemSlots::Merge(int32_t fromIndex, int32_t toIndex) {
  if (!ValidPair(fromIndex, toIndex)) return;
  Item source = list_[fromIndex];
  Item target = list_[toIndex];
  if (!source.valid || !target.valid || source.name != target.name) return;
  // Summed in 64 bits, so two large amounts cannot overflow.
  int64_t total = static_cast<int64_t>(source.amount) + target.amount;
  // Merging 7 units onto 6 with a maximum of 10 leaves 10 in the target and 3 in the source.
  int32_t kept = static_cast<int32_t>(std::min<int64_t>(total, TemplateOf(target).maxStack));
  target.amount = kept;
  source.amount = static_cast<int32_t>(total - kept);
  if (source.amount == 0) source.valid = false;
  if (target.amount == 0) target.valid = false;  // an item that cannot stack gives its units away
  list_.Set(fromIndex, source);
  list_.Set(toIndex, target);
}

}  // namespace vox
