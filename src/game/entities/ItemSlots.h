#pragma once
// The stacking rules of one list of item slots (a player's inventory or its crafting slots):
// finding, counting, adding and taking amounts, and the slot-to-slot moves. It works on the
// replicated list in place, so every change reaches the clients as a single-element change.
// Indices are checked here; whether the owner may act at all is the caller's question.
#include <cstdint>
#include <string>

#include "game/data/ItemTemplate.h"
#include "game/data/SyncListItem.h"

namespace vox {

// The questions, on a list that may be const.
class ItemSlotsView {
 public:
  explicit ItemSlotsView(const SyncListItem& list) : list_(list) {}

  int32_t Count() const { return static_cast<int32_t>(list_.size()); }
  bool Contains(int32_t index) const { return index >= 0 && index < Count(); }

  // The first valid slot holding the item; -1 for none.
  int32_t IndexOf(const std::string& itemName) const;
  int32_t FreeCount() const;
  int32_t CountAmount(const std::string& itemName) const;
  // Whether the amount fits: into free slots up to the item's stack size, and onto its stacks.
  bool CanAddAmount(const ItemTemplate& item, int32_t amount) const;
  // Two different slots of the list.
  bool ValidPair(int32_t fromIndex, int32_t toIndex) const {
    return Contains(fromIndex) && Contains(toIndex) && fromIndex != toIndex;
  }

 private:
  const SyncListItem& list_;
};

// The changes.
class ItemSlots : public ItemSlotsView {
 public:
  explicit ItemSlots(SyncListItem& list) : ItemSlotsView(list), list_(list) {}

  // Takes the amount from the item's slots in order; false when they held less (what they held
  // is taken all the same).
  bool RemoveAmount(const std::string& itemName, int32_t amount);
  // Adds the amount, filling slots in order, when it fits all of it; nothing otherwise.
  bool AddAmount(const ItemTemplate& item, int32_t amount);
  // One unit less in the slot; a slot left with none is emptied.
  void TakeOne(int32_t index);

  void Swap(int32_t fromIndex, int32_t toIndex);
  // Half of a stack of two or more (rounded down) into an empty slot.
  void Split(int32_t fromIndex, int32_t toIndex);
  // The source's units onto a stack of the same item, up to its stack size; the rest stays.
  void Merge(int32_t fromIndex, int32_t toIndex);

 private:
  SyncListItem& list_;
};

}  // namespace vox
