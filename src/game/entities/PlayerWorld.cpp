// The player's hands in the world: aiming along the look ray, hitting voxels and placing the
// selected toolbar item as a new voxel. The client only aims and asks; the server checks reach,
// rate and inventory, and changes the world.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSpawner.h"
#include "engine/net/ServerReplication.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "game/common/Utils.h"
#include "game/entities/ItemDrop.h"
#include "game/entities/ItemSlots.h"
#include "game/entities/Player.h"
#include "game/world/Cells.h"
#include "game/world/VoxelFaces.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

namespace vox {

namespace {
// Half size of the box that must be free of colliders for a placement: a little under half a
// unit, so that the neighbours' faces touching the cell do not count.
constexpr float kPlacementHalfSize = 0.49f;

const GameObject& RootOf(const GameObject& object) {
  const GameObject* root = &object;
  while (root->Parent() != nullptr) root = root->Parent();
  return *root;
}
}  // namespace

glm::vec3 Player::EyePosition() const { return Object().transform.position + glm::vec3(0.0f, eyeHeight, 0.0f); }

glm::vec3 Player::LookDirection() const {
  const float yawRad = glm::radians(yaw);
  const float pitchRad = glm::radians(pitch);
  return glm::vec3(std::sin(yawRad) * std::cos(pitchRad), std::sin(pitchRad), std::cos(yawRad) * std::cos(pitchRad));
}

std::optional<RaycastHit> Player::RaycastForwardWithoutSelf(float maxDist) const {
  PhysicsWorld* physics = PhysicsWorld::Find(GetScene());
  if (physics == nullptr) return std::nullopt;
  const GameObject& self = RootOf(Object());
  // RaycastAll is sorted nearest first.
  for (const RaycastHit& hit : physics->RaycastAll(EyePosition(), LookDirection(), maxDist, interactionLayers)) {
    if (&hit.collider->Object() != &self) return hit;
  }
  return std::nullopt;
}

void Player::UpdateClient() {
  if (!IsLocalPlayer()) return;
  LeftClickHandling();
  RightClickHandling();
}

namespace {
// The aimed collider of a client-side action whose button fired; nothing elsewhere (a warning
// where no client runs).
std::optional<RaycastHit> AimFor(const Player& player, std::string_view action, bool fired) {
  if (!player.IsClient()) {
    spdlog::warn("{}: Player.{} is client-only", player.Object().name, action);
    return std::nullopt;
  }
  if (!fired) return std::nullopt;
  return player.RaycastForwardWithoutSelf(player.playerSync.clickActionRange);
}
}  // namespace

void Player::LeftClickHandling() {
  std::optional<RaycastHit> hit = AimFor(*this, "LeftClickHandling", Input::Of(GetScene()).GetButton("MouseL"));
  if (!hit) return;
  GameObject& target = hit->collider->Object();
  if (target.GetComponent<Voxel>() != nullptr) {
    if (auto* identity = target.GetComponent<NetworkIdentity>()) CmdHitVoxel(identity->netId);
  }
  if (auto* other = target.GetComponent<Player>(); other != nullptr && other != this) {
    spdlog::warn("TODO attack player");
  }
}

void Player::RightClickHandling() {
  std::optional<RaycastHit> hit = AimFor(*this, "RightClickHandling", Input::Of(GetScene()).GetButtonDown("MouseR"));
  if (!hit) return;
  const int32_t inventoryIndex = ToolbarToInventory(playerSync.toolbarSelection);
  if (inventoryIndex == -1) return;
  GameObject& target = hit->collider->Object();
  if (auto* voxel = target.GetComponent<Voxel>()) {
    if (std::optional<CellKey> cell = PlacementCell(voxel->Cell(), hit->point)) {
      CmdPlaceVoxel(CentreOf(*cell), inventoryIndex);
    }
  }
  if (auto* other = target.GetComponent<Player>(); other != nullptr && other != this) {
    spdlog::warn("TODO use item on player");
  }
}

void Player::DoHitVoxel(uint32_t targetNetId) {
  if (health() < 1) return;
  ServerReplication* server = Identity() != nullptr ? Identity()->Server() : nullptr;
  NetworkIdentity* target = server != nullptr ? server->Find(targetNetId) : nullptr;
  if (target == nullptr) return;
  // The rate limit runs on the server's clock alone: sending faster gains nothing.
  const double now = GetScene().clock.time;
  if (!(now > static_cast<double>(playerSync.clickActionLastTime) + static_cast<double>(playerSync.clickActionInterval))) return;
  if (glm::distance(Object().transform.position, target->Object().transform.position) > playerSync.clickActionRange) return;
  auto* voxel = target->Object().GetComponent<Voxel>();
  if (voxel == nullptr) return;
  voxel->SetHealth(voxel->health() - 1);
  playerSync.clickActionLastTime = static_cast<float>(now);
  SetDirtyBit(PlayerFields::Bit<&PlayerSync::clickActionLastTime>);
}

void Player::DoPlaceVoxel(glm::vec3 position, int32_t inventoryIndex) {
  WorldGenerator* world = WorldRegistry::Of(GetScene()).generator;
  const std::optional<CellKey> rounded = FiniteCellOf(position);
  if (world == nullptr || !rounded) return;
  const CellKey cell = *rounded;
  const glm::vec3 centre = CentreOf(cell);
  if (health() < 1 || inventoryIndex < 0) return;
  if (glm::distance(Object().transform.position, centre) > playerSync.clickActionRange) return;
  if (inventoryIndex >= ItemSlotsView(inventory()).Count()) return;
  const Item item = inventory()[static_cast<size_t>(inventoryIndex)];
  if (!item.valid) return;
  PhysicsWorld* physics = PhysicsWorld::Find(GetScene());
  if (physics != nullptr && physics->CheckBox(centre, glm::vec3(kPlacementHalfSize), interactionLayers)) return;
  const TemplateRegistry* templates = GetScene().templates;
  const TemplateRegistry::Entry* spawned =
      templates != nullptr && !TemplateOf(item).spawnOnUse.empty() ? templates->Find(TemplateOf(item).spawnOnUse) : nullptr;
  if (spawned == nullptr) return;
  // Refused before anything is consumed: a voxel above the top of the world removes itself at
  // once, the world file can only keep the voxel kinds, and a voxel outside every live chunk
  // would never be seen or hidden.
  const VoxelKind kind = world->KindOfTemplate(spawned->assetId);
  if (cell.y > world->terrain.settings.top || kind == VoxelKind::Air || !world->ChunkLoadedAt(cell.x, cell.z)) return;
  if (world->Spawner().Spawn(spawned->assetId, centre) == nullptr) return;
  world->Changes().Record(cell, kind);
  world->Voxels().DestroyOccludedNeighbors(centre);
  ItemSlots(inventory()).TakeOne(inventoryIndex);
}

void Player::PickUp(Collider& other) {
  if (!IsServer()) return;
  auto* drop = other.Object().GetComponent<ItemDrop>();
  if (drop == nullptr || drop->item == nullptr || other.Object().IsDestroyed()) return;
  if (!InventoryAddAmount(*drop->item, 1)) return;  // no room: the drop stays
  NetworkSpawner(GetScene(), Identity()->Server()).Destroy(other.Object());
}

}  // namespace vox
