#include "game/entities/Player.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "game/common/Utils.h"

namespace vox {

namespace {

constexpr uint32_t kBitToolbarSelection = 512;

using CmdRespawnCall = RemoteCall<"Player.CmdRespawn", &Player::DoRespawn, RemoteKind::Command, kChannelUnreliable>;
using CmdSwapInventoryInventoryCall =
    RemoteCall<"Player.CmdSwapInventoryInventory", &Player::DoSwapInventoryInventory, RemoteKind::Command,
               kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdInventorySplitCall = RemoteCall<"Player.CmdInventorySplit", &Player::DoInventorySplit, RemoteKind::Command,
                                         kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdInventoryMergeCall = RemoteCall<"Player.CmdInventoryMerge", &Player::DoInventoryMerge, RemoteKind::Command,
                                         kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdUseInventoryItemCall = RemoteCall<"Player.CmdUseInventoryItem", &Player::DoUseInventoryItem,
                                           RemoteKind::Command, kChannelUnreliable, PackedIntCodec>;
using CmdSwapInventoryEquipCall = RemoteCall<"Player.CmdSwapInventoryEquip", &Player::DoSwapInventoryEquip,
                                             RemoteKind::Command, kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdToolbarSelectCall = RemoteCall<"Player.CmdToolbarSelect", &Player::DoToolbarSelect, RemoteKind::Command,
                                        kChannelUnreliable, PackedIntCodec>;
using CmdHitVoxelCall = RemoteCall<"Player.CmdHitVoxel", &Player::DoHitVoxel, RemoteKind::Command, kChannelUnreliable,
                                   PackedIntCodec>;
using CmdPlaceVoxelCall = RemoteCall<"Player.CmdPlaceVoxel", &Player::DoPlaceVoxel, RemoteKind::Command,
                                     kChannelUnreliable, FiniteVec3Codec, PackedIntCodec>;

// Crafting.
using CmdSwapInventoryCraftingItemsCall =
    RemoteCall<"Player.CmdSwapInventoryCraftingItems", &Player::DoSwapInventoryCraftingItems, RemoteKind::Command,
               kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdSwapCraftingItemsCraftingItemsCall =
    RemoteCall<"Player.CmdSwapCraftingItemsCraftingItems", &Player::DoSwapCraftingItemsCraftingItems,
               RemoteKind::Command, kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdCraftingItemsSplitCall = RemoteCall<"Player.CmdCraftingItemsSplit", &Player::DoCraftingItemsSplit,
                                             RemoteKind::Command, kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdCraftingItemsMergeCall = RemoteCall<"Player.CmdCraftingItemsMerge", &Player::DoCraftingItemsMerge,
                                             RemoteKind::Command, kChannelUnreliable, PackedIntCodec, PackedIntCodec>;
using CmdCraftCall =
    RemoteCall<"Player.CmdCraft", &Player::DoCraft, RemoteKind::Command, kChannelUnreliable, PackedIntCodec>;

std::vector<std::string> StringList(const nlohmann::json& authored, const char* key, std::vector<std::string> fallback) {
  if (!authored.contains(key)) return fallback;
  return authored.at(key).get<std::vector<std::string>>();
}

}  // namespace

void Player::Awake() {
  Entity::Awake();
  RegisterList(sync2.inventory, "Player.inventory");
  RegisterList(sync2.equipment, "Player.equipment");
  RegisterList(sync2.craftingItems, "Player.craftingItems");
}

void Player::Configure(const nlohmann::json& authored) {
  baseHealthMax = authored.value("baseHealthMax", baseHealthMax);
  sync2.baseDamage = authored.value("baseDamage", sync2.baseDamage);
  sync2.baseDefense = authored.value("baseDefense", sync2.baseDefense);
  inventorySize = authored.value("inventorySize", inventorySize);
  defaultItems = StringList(authored, "defaultItems", defaultItems);
  equipmentTypes = StringList(authored, "equipmentTypes", equipmentTypes);
  defaultEquipment = StringList(authored, "defaultEquipment", defaultEquipment);
  toolbarSize = authored.value("toolbarSize", toolbarSize);
  craftingSize = authored.value("craftingSize", craftingSize);
  toolbarHotkeys = StringList(authored, "toolbarHotkeys", toolbarHotkeys);
  sync2.clickActionRange = authored.value("clickActionRange", sync2.clickActionRange);
  sync2.clickActionInterval = authored.value("clickActionInterval", sync2.clickActionInterval);
  interactionLayers = authored.value("interactionLayers", interactionLayers);
  damagePopupTemplate = authored.value("damagePopupTemplate", damagePopupTemplate);
}

void Player::SetToolbarSelection(int32_t value) {
  if (value == sync2.toolbarSelection) return;
  sync2.toolbarSelection = value;
  SetDirtyBit(kBitToolbarSelection);
}

bool Player::OnSerialize(NetWriter& writer, bool initialState) {
  bool wrote = Entity::OnSerialize(writer, initialState);
  if (initialState) {
    PlayerFields::WriteInitial(writer, sync2);
    return true;
  }
  return PlayerFields::WriteChanges(writer, sync2, DirtyBits()) || wrote;
}

void Player::OnDeserialize(NetReader& reader, bool initialState) {
  Entity::OnDeserialize(reader, initialState);
  if (initialState) {
    PlayerFields::ReadInitial(reader, sync2);
  } else {
    PlayerFields::ReadChanges(reader, sync2);
  }
}

const RemoteMethodTable* Player::RemoteMethods() const {
  static const RemoteMethodTable kMethods{{
      CmdRespawnCall::MethodOf<Player>(),          CmdSwapInventoryInventoryCall::MethodOf<Player>(),
      CmdInventorySplitCall::MethodOf<Player>(),   CmdInventoryMergeCall::MethodOf<Player>(),
      CmdUseInventoryItemCall::MethodOf<Player>(), CmdSwapInventoryEquipCall::MethodOf<Player>(),
      CmdToolbarSelectCall::MethodOf<Player>(),    CmdHitVoxelCall::MethodOf<Player>(),
      CmdPlaceVoxelCall::MethodOf<Player>(),
      CmdSwapInventoryCraftingItemsCall::MethodOf<Player>(), CmdSwapCraftingItemsCraftingItemsCall::MethodOf<Player>(),
      CmdCraftingItemsSplitCall::MethodOf<Player>(), CmdCraftingItemsMergeCall::MethodOf<Player>(),
      CmdCraftCall::MethodOf<Player>(),
  }, Entity::RemoteMethods()};
  return &kMethods;
}

// ---- commands: sending side ----

void Player::CmdRespawn() { CmdRespawnCall::Send(*this); }
void Player::CmdSwapInventoryInventory(int32_t from, int32_t to) { CmdSwapInventoryInventoryCall::Send(*this, from, to); }
void Player::CmdInventorySplit(int32_t from, int32_t to) { CmdInventorySplitCall::Send(*this, from, to); }
void Player::CmdInventoryMerge(int32_t from, int32_t to) { CmdInventoryMergeCall::Send(*this, from, to); }
void Player::CmdUseInventoryItem(int32_t index) { CmdUseInventoryItemCall::Send(*this, index); }
void Player::CmdSwapInventoryEquip(int32_t inventoryIndex, int32_t equipIndex) {
  CmdSwapInventoryEquipCall::Send(*this, inventoryIndex, equipIndex);
}
void Player::CmdToolbarSelect(int32_t index) { CmdToolbarSelectCall::Send(*this, index); }
void Player::CmdHitVoxel(uint32_t targetNetId) { CmdHitVoxelCall::Send(*this, static_cast<int32_t>(targetNetId)); }
void Player::CmdPlaceVoxel(glm::vec3 position, int32_t inventoryIndex) {
  CmdPlaceVoxelCall::Send(*this, position, inventoryIndex);
}

void Player::CmdSwapInventoryCraftingItems(int32_t inventoryIndex, int32_t craftingIndex) {
  CmdSwapInventoryCraftingItemsCall::Send(*this, inventoryIndex, craftingIndex);
}
void Player::CmdSwapCraftingItemsCraftingItems(int32_t from, int32_t to) {
  CmdSwapCraftingItemsCraftingItemsCall::Send(*this, from, to);
}
void Player::CmdCraftingItemsSplit(int32_t from, int32_t to) { CmdCraftingItemsSplitCall::Send(*this, from, to); }
void Player::CmdCraftingItemsMerge(int32_t from, int32_t to) { CmdCraftingItemsMergeCall::Send(*this, from, to); }
void Player::CmdCraft(int32_t toIndex) { CmdCraftCall::Send(*this, toIndex); }

// ---- commands: server side ----

bool Player::StateAllowsCommands() const {
  const std::string& current = state();
  return current == "IDLE" || current == "MOVING" || current == "CASTING";
}

void Player::DoToolbarSelect(int32_t index) {
  if (toolbarSize <= 0) return;
  SetToolbarSelection(Mod(index, toolbarSize));
}

void Player::DoRespawn() {
  // Only the host's own player may end the host's session this way.
  if (!IsLocalPlayer() || !IsServer()) return;
  if (auto* manager = GetScene().FindObjectOfType<NetworkManager>()) {
    manager->StopClient();
    manager->StopHost();
  }
  spdlog::info("TODO respawn");
}

}  // namespace vox
