// Equipment of a Player: the slots by type, which item fits which slot, the swap with an inventory
// slot, and the stats that equipment raises.
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/entities/Player.h"

namespace vox {

namespace {

// Sum of one bonus over the valid equipment slots.
template <class Bonus>
int32_t SumBonus(const SyncListItem& equipment, Bonus bonus) {
  int32_t sum = 0;
  for (const Item& item : equipment) {
    if (item.valid) sum += bonus(TemplateOf(item));
  }
  return sum;
}

}  // namespace

int32_t Player::healthMax() const {
  return baseHealthMax + SumBonus(equipment(), [](const ItemTemplate& t) { return t.equipHealthBonus; });
}

int32_t Player::damage() const {
  return playerSync.baseDamage + SumBonus(equipment(), [](const ItemTemplate& t) { return t.equipDamageBonus; });
}

int32_t Player::defense() const {
  return playerSync.baseDefense + SumBonus(equipment(), [](const ItemTemplate& t) { return t.equipDefenseBonus; });
}

int32_t Player::GetEquipmentIndexByName(const std::string& itemName) const {
  for (size_t i = 0; i < equipment().size(); ++i) {
    if (equipment()[i].valid && equipment()[i].name == itemName) return static_cast<int32_t>(i);
  }
  return -1;
}

bool Player::CanEquip(const std::string& slotType, const Item& item) const {
  if (!ServerActive()) {
    spdlog::warn("{}: CanEquip is server-only", Object().name);
    return false;
  }
  return !slotType.empty() && TemplateOf(item).category.rfind(slotType, 0) == 0;
}

void Player::SwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) {
  if (inventoryIndex < 0 || health() <= 0) return;
  if (equipIndex < 0 || inventoryIndex >= static_cast<int32_t>(inventory().size()) ||
      equipIndex >= static_cast<int32_t>(equipment().size())) {
    return;
  }
  const Item slot = inventory()[inventoryIndex];
  const std::string slotType =
      equipIndex < static_cast<int32_t>(equipmentTypes.size()) ? equipmentTypes[equipIndex] : std::string();
  if (slot.valid && !CanEquip(slotType, slot)) return;
  const Item worn = equipment()[equipIndex];
  equipment().Set(equipIndex, slot);
  inventory().Set(inventoryIndex, worn);
}

void Player::DoSwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) { SwapInventoryEquip(inventoryIndex, equipIndex); }

}  // namespace vox
