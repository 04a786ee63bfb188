/*
 * Answers questions about worn items by scanning the slot list afresh on each call, so nothing
 * here needs updating when a slot changes.
 */
#include "game/entities/EquipmentSlots.h"

namespace vox {

bool EquipmentSlots::Accepts(const std::string& slotType, const Item& item) {
  // Searching backwards from position 0 tests only the prefix: "EquipmentHead" accepts
  // "EquipmentHeadIron".
  return !slotType.empty() && TemplateOf(item).category.rfind(slotType, 0) == 0;
}

std::string EquipmentSlots::TypeOf(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(types_.size()) ? types_[index] : std::string();
}

int32_t EquipmentSlots::IndexOf(const std::string& itemName) const {
  for (size_t i = 0; i < list_.size(); ++i) {
    // An emptied slot may keep its old name, so validity is tested too.
    if (list_[i].valid && list_[i].name == itemName) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t EquipmentSlots::SumBonus(int32_t ItemTemplate::*bonus) const {
  int32_t sum = 0;
  for (const Item& item : list_) {
    if (item.valid) sum += TemplateOf(item).*bonus;
  }
  return sum;
}

}  // namespace vox
