/*
 * Keeps a living thing's replicated health and state, with damage, healing and revival all going
 * through SetHealth, which clamps the value, marks it for sending and calls OnDeath. Each frame
 * the server turns the name returned by UpdateServer into the state, while a one-second timer
 * reaches Recover by name through CallHandler. On a client OnDeserialize writes the fields
 * directly, past the clamp and OnDeath, so readers should take health(), which caps the stored
 * value at the current maximum.
 */
#include "game/entities/Entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkRangeInterest.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

namespace vox {

namespace {
// True means the caller may go on; on any other peer it logs the refused call by object name.
bool WarnUnlessServer(const Entity& entity, const char* what) {
  if (entity.IsServer()) return true;
  spdlog::warn("{}: {} is server-only", entity.Object().name, what);
  return false;
}
}  // namespace

// Stays null on an object without the component; such an entity is never hidden and reports a
// visibility range of 0.
void Entity::Awake() { proxchecker = Object().GetComponent<NetworkRangeInterest>(); }

int32_t Entity::health() const { return std::min(sync._health, healthMax()); }

void Entity::SetHealth(int32_t value) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  int32_t clamped = std::clamp(value, 0, std::max(0, healthMax()));
  // Compares with the stored value, not the capped one: with 80 stored and a maximum that fell to
  // 50, SetHealth(50) still writes and replicates 50.
  if (clamped == sync._health) return;
  // Has to be read before the write below, or the step from living to dead could not be seen.
  const bool wasAlive = health() > 0;
  sync._health = clamped;
  SetDirtyBit(EntityFields::Bit<&EntitySync::_health>);
  // A death while in play: a character loaded with no health is not dying now.
  if (wasAlive && clamped == 0 && IsServer()) OnDeath();
}

void Entity::AddHealth(int32_t delta) {
  // Starts from the capped health and adds in 64 bits, so the sum itself cannot overflow before it
  // is clamped.
  int64_t sum = static_cast<int64_t>(health()) + delta;
  SetHealth(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max())));
}

void Entity::SetState(const std::string& value) {
  // Update calls this every server frame, so without this test an unchanged state would be sent
  // again and again.
  if (value == sync._state) return;
  sync._state = value;
  SetDirtyBit(EntityFields::Bit<&EntitySync::_state>);
}

void Entity::SetInvincible(bool value) {
  if (value == sync.invincible) return;
  sync.invincible = value;
  SetDirtyBit(EntityFields::Bit<&EntitySync::invincible>);
}

float Entity::HealthPercent() const {
  int32_t max = healthMax();
  int32_t current = health();
  if (max <= 0 || current <= 0) return 0.0f;
  return std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f);
}

bool Entity::IsHidden() const { return proxchecker != nullptr && proxchecker->forceHidden; }

void Entity::Hide() {
  // The server check comes first so that a misplaced call is logged even when there is no range
  // component.
  if (WarnUnlessServer(*this, "Hide") && proxchecker != nullptr) proxchecker->forceHidden = true;
}

void Entity::Show() {
  if (WarnUnlessServer(*this, "Show") && proxchecker != nullptr) proxchecker->forceHidden = false;
}

float Entity::VisRange() const { return proxchecker != nullptr ? static_cast<float>(proxchecker->visRange) : 0.0f; }

void Entity::Revive(float healthPercentage) {
  if (!WarnUnlessServer(*this, "Revive")) return;
  // Works from the maximum, not the current health, so it also raises the dead: 0.25 of 200 gives
  // 50. A negative percentage clamps to 0 and kills a living entity.
  double wanted = static_cast<double>(healthMax()) * healthPercentage;
  if (!std::isfinite(wanted)) return;  // a non-finite percentage changes nothing
  // Clamped before rounding, so a percentage far above 1 still revives in full; the bounds are
  // whole numbers, so this is the same as rounding first.
  auto rounded = RoundToInt(std::clamp(wanted, 0.0, static_cast<double>(std::max(0, healthMax()))));
  if (!rounded) return;
  SetHealth(*rounded);
}

void Entity::Recover() {
  if (!WarnUnlessServer(*this, "Recover")) return;
  // Health 0 gets no tick, so a dead entity stays dead until something such as Revive writes its
  // health.
  if (Enabled() && health() > 0 && sync.healthRecovery) AddHealth(sync.healthRecoveryRate);
}

namespace {
// The entity of a collider's object or of its nearest ancestor.
Entity* EntityOf(GameObject* object) {
  // Climbing the parents lets a collider on a child part count for the entity that owns it.
  for (; object != nullptr; object = object->Parent()) {
    if (auto* entity = object->GetComponent<Entity>()) return entity;
  }
  return nullptr;
}

// Top centre of the first collider's bounds, or the object's position without one.
glm::vec3 PopupPosition(const Entity& entity) {
  auto* collider = entity.Object().GetComponent<Collider>();
  if (collider == nullptr) return entity.Object().transform.position;
  Aabb bounds = collider->Bounds();
  return {(bounds.min.x + bounds.max.x) * 0.5f, bounds.max.y, (bounds.min.z + bounds.max.z) * 0.5f};
}
}  // namespace

std::set<Entity*> Entity::DealDamageAt(Entity& target, int32_t amount, float aoeRadius) {
  if (!WarnUnlessServer(*this, "DealDamageAt")) return {};
  // The target goes in unconditionally, so it is hit even without a physics world or with a radius
  // of 0. Being a set, it also damages an entity with several colliders only once.
  std::set<Entity*> damaged{&target};
  glm::vec3 centre = target.Object().transform.position;
  if (PhysicsWorld* world = PhysicsWorld::Find(GetScene())) {
    for (Collider* collider : world->OverlapSphere(centre, aoeRadius)) {
      Entity* other = EntityOf(&collider->Object());
      if (other == nullptr || other == this || other->health() <= 0) continue;
      // The overlap finds colliders that reach into the sphere; this test asks for the object's
      // own position to lie inside it, so a large body that only touches the edge is spared.
      if (glm::distance(other->Object().transform.position, centre) < aoeRadius) damaged.insert(other);
    }
  }
  for (Entity* entity : damaged) {
    // An amount of 10 against a defense of 4 takes 6, and against 15 still takes 1. An invincible
    // entity loses 0, but its number is shown all the same.
    int32_t loss = entity->sync.invincible ? 0 : std::max(amount - entity->defense(), 1);
    entity->SetHealth(entity->health() - loss);
    Remote::Send<&Entity::ShowDamagePopup>(*this, loss, PopupPosition(*entity));
  }
  return damaged;
}

void Entity::ShowDamagePopup(int32_t amount, glm::vec3 position) {
  // The popup is decoration, so a missing template or registry ends the call quietly.
  if (damagePopupTemplate.empty() || GetScene().templates == nullptr) return;
  const TemplateRegistry::Entry* entry = GetScene().templates->Find(damagePopupTemplate);
  if (entry == nullptr) return;
  GameObject* popup = GetScene().templates->Instantiate(GetScene(), entry->assetId, position);
  if (popup != nullptr) popup->SendMessage("SetText", {std::to_string(amount)});
}

bool Entity::CallHandler(std::string_view name, const HandlerArgs& args) {
  // The name must match the one given to InvokeRepeating in OnStartServer; names not found here go
  // on to the base class.
  static const HandlerTable<Entity> kHandlers{{"Recover", &Entity::Recover}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void Entity::OnStartServer() {
  InvokeRepeating("Recover", 1.0, 1.0);
  // An entity that starts with no health never passes through SetHealth's change to 0, so its
  // state is set here and OnDeath is not called.
  if (health() == 0) SetState("DEAD");
}

void Entity::Update() {
  NetworkIdentity* identity = Identity();
  // On a host this also skips the client step, not just the server's.
  if (identity == nullptr) return;
  // Nobody watches: skip the frame's work, unless hidden on purpose (it keeps running alone).
  if (identity->isServer && identity->observers.empty() && !IsHidden()) return;
  // On a host both steps run, the client's first, so it still sees the state of the previous
  // server step.
  if (identity->isClient) UpdateClient();
  if (identity->isServer) SetState(UpdateServer());
}

bool Entity::OnSerialize(NetWriter& writer, bool initialState) {
  return EntityFields::Serialize(writer, sync, DirtyBits(), initialState);
}

void Entity::OnDeserialize(NetReader& reader, bool initialState) {
  EntityFields::Deserialize(reader, sync, initialState);
}

}  // namespace vox
