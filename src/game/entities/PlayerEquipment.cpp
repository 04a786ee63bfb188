// The equipment of a Player: its stats, and the swap of an equipment slot with an inventory slot,
// on the rules of EquipmentSlots.
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/entities/EquipmentSlots.h"
#include "game/entities/ItemSlots.h"
#include "game/entities/Player.h"

namespace vox {

// Summed afresh on each call with nothing cached, so an equipment change counts from the next call
// on. A base of 10 with bonuses of 5 and 3 gives 18.
int32_t Player::healthMax() const {
  return baseHealthMax + EquipmentSlots(equipment(), equipmentTypes).SumBonus(&ItemTemplate::equipHealthBonus);
}

int32_t Player::damage() const {
  return playerSync.baseDamage + EquipmentSlots(equipment(), equipmentTypes).SumBonus(&ItemTemplate::equipDamageBonus);
}

int32_t Player::defense() const {
  return playerSync.baseDefense +
         EquipmentSlots(equipment(), equipmentTypes).SumBonus(&ItemTemplate::equipDefenseBonus);
}

int32_t Player::GetEquipmentIndexByName(const std::string& itemName) const {
  return EquipmentSlots(equipment(), equipmentTypes).IndexOf(itemName);
}

bool Player::CanEquip(const std::string& slotType, const Item& item) const {
  if (!ServerActive()) {
    spdlog::warn("{}: CanEquip is server-only", Object().name);
    return false;
  }
  return EquipmentSlots::Accepts(slotType, item);
}

void Player::SwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) {
  // A player without health left cannot change equipment.
  if (inventoryIndex < 0 || health() <= 0) return;
  if (equipIndex < 0 || !ItemSlots(inventory()).Contains(inventoryIndex) ||
      equipIndex >= static_cast<int32_t>(equipment().size())) {
    return;
  }
  const Item slot = inventory()[inventoryIndex];
  // An empty inventory slot skips the check, which is how a worn item is taken off: it moves to
  // the inventory and the equipment slot becomes empty. A valid item has to suit the slot's type,
  // and since CanEquip refuses when no server is active, none can be put on there.
  if (slot.valid && !CanEquip(EquipmentSlots(equipment(), equipmentTypes).TypeOf(equipIndex), slot)) return;
  const Item worn = equipment()[equipIndex];
  // Both items were copied before this write, so the worn one is still at hand for the inventory.
  equipment().Set(equipIndex, slot);
  inventory().Set(inventoryIndex, worn);
}

void Player::DoSwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) { SwapInventoryEquip(inventoryIndex, equipIndex); }

}  // namespace vox
