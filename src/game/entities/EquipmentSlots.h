#pragma once
// The rules of a player's equipment slots: which item a slot of a type accepts, the item worn by
// name, and the stat bonuses that the worn items add.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/ItemTemplate.h"
#include "game/data/SyncListItem.h"

namespace vox {

class EquipmentSlots {
 public:
  EquipmentSlots(const SyncListItem& list, const std::vector<std::string>& types) : list_(list), types_(types) {}

  // A slot type accepts an item whose category begins with it; an empty type accepts nothing.
  static bool Accepts(const std::string& slotType, const Item& item);
  // The type of a slot; empty for a slot beyond the authored types.
  std::string TypeOf(int32_t index) const;
  int32_t IndexOf(const std::string& itemName) const;
  // The sum of one bonus (a member of ItemTemplate) over the valid slots.
  int32_t SumBonus(int32_t ItemTemplate::*bonus) const;

 private:
  const SyncListItem& list_;
  const std::vector<std::string>& types_;
};

}  // namespace vox
