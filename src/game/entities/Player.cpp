/*
 * Sets up, configures and replicates a player, and runs its toolbar and respawn commands. Awake,
 * Start and both serialization methods let Entity do its part first, and the reader has to take
 * the fields in the order the writer put them. The toolbar command ends in SetToolbarSelection,
 * which marks the changed field dirty for OnSerialize to pick up.
 */
#include "game/entities/Player.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "game/chat/Chat.h"
#include "game/common/Utils.h"

namespace vox {

namespace {

std::vector<std::string> StringList(const nlohmann::json& authored, const char* key, std::vector<std::string> fallback) {
  // A missing key keeps the fallback, while a present one replaces the whole list, even with an
  // empty one; a value that is not an array of strings makes get throw.
  if (!authored.contains(key)) return fallback;
  return authored.at(key).get<std::vector<std::string>>();
}

}  // namespace

void Player::Awake() {
  Entity::Awake();
  RegisterList(playerSync.inventory, "Player.inventory");
  RegisterList(playerSync.equipment, "Player.equipment");
  RegisterList(playerSync.craftingItems, "Player.craftingItems");
}

void Player::Start() {
  Entity::Start();
  playerSync.equipment.OnChange([this](ListOp op, uint32_t index) { OnEquipmentChanged(op, index); });
  // Whatever the slots already hold by now did not pass through the handler just added, so it is
  // shown by one full refresh.
  RefreshAllEquipment();
}

void Player::OnDeath() {
  if (auto* chat = Object().GetComponent<Chat>()) chat->TargetMsgInfo("You Died.");
}

void Player::Configure(const nlohmann::json& authored) {
  baseHealthMax = JsonNumberOr(authored, "baseHealthMax", baseHealthMax);
  // Written without a dirty bit, unlike in SetToolbarSelection, so a new value set here is not by
  // itself marked for an update.
  playerSync.baseDamage = JsonNumberOr(authored, "baseDamage", playerSync.baseDamage);
  playerSync.baseDefense = JsonNumberOr(authored, "baseDefense", playerSync.baseDefense);
  inventorySize = JsonNumberOr(authored, "inventorySize", inventorySize);
  defaultItems = StringList(authored, "defaultItems", defaultItems);
  equipmentTypes = StringList(authored, "equipmentTypes", equipmentTypes);
  defaultEquipment = StringList(authored, "defaultEquipment", defaultEquipment);
  toolbarSize = JsonNumberOr(authored, "toolbarSize", toolbarSize);
  craftingSize = JsonNumberOr(authored, "craftingSize", craftingSize);
  toolbarHotkeys = StringList(authored, "toolbarHotkeys", toolbarHotkeys);
  playerSync.clickActionRange = JsonNumberOr(authored, "clickActionRange", playerSync.clickActionRange);
  playerSync.clickActionInterval = JsonNumberOr(authored, "clickActionInterval", playerSync.clickActionInterval);
  interactionLayers = JsonNumberOr(authored, "interactionLayers", interactionLayers);
  damagePopupTemplate = authored.value("damagePopupTemplate", damagePopupTemplate);
}

void Player::SetToolbarSelection(int32_t value) {
  // An unchanged value sets no dirty bit, so selecting the same slot again causes no update.
  if (value == playerSync.toolbarSelection) return;
  playerSync.toolbarSelection = value;
  SetDirtyBit(PlayerFields::Bit<&PlayerSync::toolbarSelection>);
}

bool Player::OnSerialize(NetWriter& writer, bool initialState) {
  bool wrote = Entity::OnSerialize(writer, initialState);
  // Serialize has to stand left of the ||: with wrote first, a true value would skip the call and
  // the player's fields would be missing from the stream.
  return PlayerFields::Serialize(writer, playerSync, DirtyBits(), initialState) || wrote;
}

void Player::OnDeserialize(NetReader& reader, bool initialState) {
  Entity::OnDeserialize(reader, initialState);
  PlayerFields::Deserialize(reader, playerSync, initialState);
}

// ---- commands: server side ----

bool Player::StateAllowsCommands() const {
  // The crafting commands ask this first and change nothing in any other state.
  const std::string& current = state();
  return current == "IDLE" || current == "MOVING" || current == "CASTING";
}

void Player::DoToolbarSelect(int32_t index) {
  // Keeps a zero size from reaching Mod as the divisor. With 8 positions, index 9 selects position
  // 1.
  if (toolbarSize <= 0) return;
  SetToolbarSelection(Mod(index, toolbarSize));
}

void Player::DoRespawn() {
  // Only the host's own player may end the host's session this way.
  if (!IsLocalPlayer() || !IsServer()) return;
  if (auto* manager = NetworkManager::Of(GetScene())) {
    manager->StopClient();
    manager->StopHost();
  }
  // Back to the first screen: the program builds it anew.
  GetScene().LoadScene(0);
  spdlog::info("TODO respawn");
}

}  // namespace vox
