#pragma once
// The player character: one per logged-in character, an Entity with an inventory, equipment and
// stats, crafting slots and toolbar selection. The server owns every field; the owner's client
// (the local player) alone sends commands. Split by concern: Player.cpp (life and replication),
// PlayerInventory.cpp (slots and stacking), PlayerEquipment.cpp (equipment and stats),
// PlayerCrafting.cpp (crafting slots and recipes).
//
// State on the wire, after the Entity part: the component's whole dirty mask again, then
//   initial   baseDamage, baseDefense (packed), inventory, equipment (whole lists),
//             toolbarSelection (packed), clickActionRange, clickActionInterval,
//             clickActionLastTime (floats), craftingItems (whole list)
//   update    the mask, then the fields whose bits are set, in table order (PlayerFields)
// Single slots travel as list changes of "Player.inventory", "Player.equipment" and
// "Player.craftingItems".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/SyncFields.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/data/ItemTemplate.h"
#include "game/data/SyncListItem.h"
#include "game/entities/Entity.h"

namespace vox {

struct PlayerSync {
  int32_t baseDamage = 1;
  int32_t baseDefense = 1;
  SyncListItem inventory;
  SyncListItem equipment;
  int32_t toolbarSelection = 0;
  float clickActionRange = 3.0f;
  float clickActionInterval = 0.25f;
  float clickActionLastTime = 0.0f;
  SyncListItem craftingItems;
};

// After the Entity part's fields, so its bits follow theirs (32 to 8192).
using PlayerFields = SyncFieldsAfter<EntityFields, PlayerSync,                       //
                                     Field<&PlayerSync::baseDamage, PackedIntCodec>,   //
                                     Field<&PlayerSync::baseDefense, PackedIntCodec>,  //
                                     Field<&PlayerSync::inventory, SyncListCodec>,     //
                                     Field<&PlayerSync::equipment, SyncListCodec>,     //
                                     Field<&PlayerSync::toolbarSelection, PackedIntCodec>,
                                     Field<&PlayerSync::clickActionRange, FloatCodec>,
                                     Field<&PlayerSync::clickActionInterval, FloatCodec>,
                                     Field<&PlayerSync::clickActionLastTime, FloatCodec>,
                                     Field<&PlayerSync::craftingItems, SyncListCodec>>;

class Player : public Entity {
 public:
  PlayerSync playerSync;

  // Authored on the player template (assets/templates.json), not replicated.
  int32_t baseHealthMax = 10;
  int32_t inventorySize = 30;
  std::vector<std::string> defaultItems;
  std::vector<std::string> equipmentTypes{"EquipmentWeapon",    "EquipmentHead",  "EquipmentChest",
                                          "EquipmentLegs",      "EquipmentShield", "EquipmentShoulders",
                                          "EquipmentHands",     "EquipmentFeet"};
  std::vector<std::string> defaultEquipment;
  int32_t toolbarSize = 8;
  int32_t craftingSize = 4;  // crafting slots of a new character
  std::vector<std::string> toolbarHotkeys{"1", "2", "3", "4", "5", "6", "7", "8"};
  uint32_t interactionLayers = 0xFFFFFFFFu;

  // Reads the authored values of the player template.
  void Configure(const nlohmann::json& authored);

  SyncListItem& inventory() { return playerSync.inventory; }
  SyncListItem& equipment() { return playerSync.equipment; }
  SyncListItem& craftingItems() { return playerSync.craftingItems; }
  const SyncListItem& inventory() const { return playerSync.inventory; }
  const SyncListItem& equipment() const { return playerSync.equipment; }
  const SyncListItem& craftingItems() const { return playerSync.craftingItems; }
  int32_t toolbarSelection() const { return playerSync.toolbarSelection; }
  void SetToolbarSelection(int32_t value);

  // ---- stats: base plus the bonuses of every valid equipment slot ----
  int32_t healthMax() const override;
  int32_t damage() const override;
  int32_t defense() const override;

  // ---- inventory ----
  int32_t GetInventoryIndexByName(const std::string& itemName) const;
  int32_t InventorySlotsFree() const;
  int32_t InventoryCountAmount(const std::string& itemName) const;
  bool InventoryRemoveAmount(const std::string& itemName, int32_t amount);
  bool InventoryCanAddAmount(const ItemTemplate& item, int32_t amount) const;
  bool InventoryAddAmount(const ItemTemplate& item, int32_t amount);
  // The inventory slot behind a toolbar position; -1 for an inventory without slots.
  int32_t ToolbarToInventory(int32_t index) const;

  // ---- equipment ----
  int32_t GetEquipmentIndexByName(const std::string& itemName) const;
  // Server: slotType is not empty and the item's category begins with it.
  bool CanEquip(const std::string& slotType, const Item& item) const;
  void SwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex);

  // ---- models (PlayerModels.cpp): what the player wears and holds, on every peer ----
  // Shows the item's model at every active EquipmentLocation of the category in the player's
  // object tree (an empty slot or an item without a model leaves them empty).
  void RefreshLocations(const std::string& category, const Item& item);
  void RefreshLocation(GameObject& location, const Item& item);
  // Change handler of the equipment list.
  void OnEquipmentChanged(ListOp op, uint32_t index);
  void RefreshAllEquipment();

  // ---- death ----
  // Server: tells the owner "You Died." as an information line of the object's chat.
  void OnDeath() override;

  // ---- commands (called on the owner's client; the bodies run on the server) ----
  void CmdRespawn() { Remote::Send<&Player::DoRespawn>(*this); }
  void CmdSwapInventoryInventory(int32_t from, int32_t to) { Remote::Send<&Player::DoSwapInventoryInventory>(*this, from, to); }
  void CmdInventorySplit(int32_t from, int32_t to) { Remote::Send<&Player::DoInventorySplit>(*this, from, to); }
  void CmdInventoryMerge(int32_t from, int32_t to) { Remote::Send<&Player::DoInventoryMerge>(*this, from, to); }
  void CmdUseInventoryItem(int32_t index) { Remote::Send<&Player::DoUseInventoryItem>(*this, index); }
  void CmdSwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) {
    Remote::Send<&Player::DoSwapInventoryEquip>(*this, inventoryIndex, equipIndex);
  }
  void CmdToolbarSelect(int32_t index) { Remote::Send<&Player::DoToolbarSelect>(*this, index); }

  // The command bodies, as the server runs them.
  void DoRespawn();
  void DoSwapInventoryInventory(int32_t fromIndex, int32_t toIndex);
  void DoInventorySplit(int32_t fromIndex, int32_t toIndex);
  void DoInventoryMerge(int32_t fromIndex, int32_t toIndex);
  void DoUseInventoryItem(int32_t index);
  void DoSwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex);
  void DoToolbarSelect(int32_t index);

  // ---- the world: hitting and placing voxels (PlayerWorld.cpp) ----
  // Where the local player looks: yaw around +y (0 looks along +z), pitch up (positive) or down,
  // in degrees, from the eye at eyeHeight above the position. The camera sits there, so this is
  // also the ray through the centre of the screen.
  float yaw = 0.0f;
  float pitch = 0.0f;
  float eyeHeight = 1.6f;
  glm::vec3 EyePosition() const;
  glm::vec3 LookDirection() const;
  // The nearest collider on interactionLayers along the look ray within maxDist, the player's
  // own root object left out.
  std::optional<RaycastHit> RaycastForwardWithoutSelf(float maxDist) const;
  // Client, local player, every frame: "MouseL" held hits the aimed voxel; "MouseR" pressed
  // places the selected toolbar item against the aimed face.
  void LeftClickHandling();
  void RightClickHandling();
  void CmdHitVoxel(uint32_t targetNetId) { Remote::Send<&Player::DoHitVoxel>(*this, targetNetId); }
  void CmdPlaceVoxel(glm::vec3 position, int32_t inventoryIndex) {
    Remote::Send<&Player::DoPlaceVoxel>(*this, position, inventoryIndex);
  }
  void DoHitVoxel(uint32_t targetNetId);
  void DoPlaceVoxel(glm::vec3 position, int32_t inventoryIndex);
  // Server: an item drop that touched the pickup trigger (PlayerPickup) goes into the inventory,
  // one unit, if there is room; otherwise it stays where it is.
  void PickUp(Collider& other);

  // ---- crafting (PlayerCrafting.cpp): commands and their server bodies ----
  void CmdSwapInventoryCraftingItems(int32_t inventoryIndex, int32_t craftingIndex) {
    Remote::Send<&Player::DoSwapInventoryCraftingItems>(*this, inventoryIndex, craftingIndex);
  }
  void CmdSwapCraftingItemsCraftingItems(int32_t from, int32_t to) {
    Remote::Send<&Player::DoSwapCraftingItemsCraftingItems>(*this, from, to);
  }
  void CmdCraftingItemsSplit(int32_t from, int32_t to) { Remote::Send<&Player::DoCraftingItemsSplit>(*this, from, to); }
  void CmdCraftingItemsMerge(int32_t from, int32_t to) { Remote::Send<&Player::DoCraftingItemsMerge>(*this, from, to); }
  void CmdCraft(int32_t toIndex) { Remote::Send<&Player::DoCraft>(*this, toIndex); }
  void DoSwapInventoryCraftingItems(int32_t inventoryIndex, int32_t craftingIndex);
  void DoSwapCraftingItemsCraftingItems(int32_t fromIndex, int32_t toIndex);
  void DoCraftingItemsSplit(int32_t fromIndex, int32_t toIndex);
  void DoCraftingItemsMerge(int32_t fromIndex, int32_t toIndex);
  void DoCraft(int32_t toIndex);

  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
  std::string DirtyFieldNames(uint32_t mask) const override { return PlayerFields::Names(mask); }

  // Every command of the owner's client, after the Entity's calls.
  using Remote = RemoteMethodList<
      Player, Entity::Remote,  //
      Command<"Player.CmdRespawn", &Player::DoRespawn, kChannelUnreliable>,
      Command<"Player.CmdSwapInventoryInventory", &Player::DoSwapInventoryInventory, kChannelUnreliable,
              PackedIntCodec, PackedIntCodec>,
      Command<"Player.CmdInventorySplit", &Player::DoInventorySplit, kChannelUnreliable, PackedIntCodec,
              PackedIntCodec>,
      Command<"Player.CmdInventoryMerge", &Player::DoInventoryMerge, kChannelUnreliable, PackedIntCodec,
              PackedIntCodec>,
      Command<"Player.CmdUseInventoryItem", &Player::DoUseInventoryItem, kChannelUnreliable, PackedIntCodec>,
      Command<"Player.CmdSwapInventoryEquip", &Player::DoSwapInventoryEquip, kChannelUnreliable, PackedIntCodec,
              PackedIntCodec>,
      Command<"Player.CmdToolbarSelect", &Player::DoToolbarSelect, kChannelUnreliable, PackedIntCodec>,
      Command<"Player.CmdHitVoxel", &Player::DoHitVoxel, kChannelUnreliable, PackedUintCodec>,
      Command<"Player.CmdPlaceVoxel", &Player::DoPlaceVoxel, kChannelUnreliable, FiniteVec3Codec, PackedIntCodec>,
      Command<"Player.CmdSwapInventoryCraftingItems", &Player::DoSwapInventoryCraftingItems, kChannelUnreliable,
              PackedIntCodec, PackedIntCodec>,
      Command<"Player.CmdSwapCraftingItemsCraftingItems", &Player::DoSwapCraftingItemsCraftingItems,
              kChannelUnreliable, PackedIntCodec, PackedIntCodec>,
      Command<"Player.CmdCraftingItemsSplit", &Player::DoCraftingItemsSplit, kChannelUnreliable, PackedIntCodec,
              PackedIntCodec>,
      Command<"Player.CmdCraftingItemsMerge", &Player::DoCraftingItemsMerge, kChannelUnreliable, PackedIntCodec,
              PackedIntCodec>,
      Command<"Player.CmdCraft", &Player::DoCraft, kChannelUnreliable, PackedIntCodec>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }

 protected:
  void Awake() override;
  void Start() override;
  // Clients, every player object: the selected toolbar item in the hand.
  void LateUpdate() override;
  std::string UpdateServer() override { return "IDLE"; }
  void UpdateClient() override;

 private:
  bool StateAllowsCommands() const;
};

}  // namespace vox
