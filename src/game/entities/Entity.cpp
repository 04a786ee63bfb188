#include "game/entities/Entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkInterest.h"

namespace vox {

namespace {
constexpr uint32_t kBitState = 1;
constexpr uint32_t kBitInvincible = 2;
constexpr uint32_t kBitHealth = 16;

bool WarnUnlessServer(const Entity& entity, const char* what) {
  if (entity.IsServer()) return true;
  spdlog::warn("{}: {} is server-only", entity.Object().name, what);
  return false;
}
}  // namespace

void Entity::Awake() { proxchecker = Object().GetComponent<NetworkInterest>(); }

int32_t Entity::health() const { return std::min(sync._health, healthMax()); }

void Entity::SetHealth(int32_t value) {
  int32_t clamped = std::clamp(value, 0, std::max(0, healthMax()));
  if (clamped == sync._health) return;
  sync._health = clamped;
  SetDirtyBit(kBitHealth);
}

void Entity::AddHealth(int32_t delta) {
  int64_t sum = static_cast<int64_t>(health()) + delta;
  SetHealth(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max())));
}

void Entity::SetState(const std::string& value) {
  if (value == sync._state) return;
  sync._state = value;
  SetDirtyBit(kBitState);
}

void Entity::SetInvincible(bool value) {
  if (value == sync.invincible) return;
  sync.invincible = value;
  SetDirtyBit(kBitInvincible);
}

float Entity::HealthPercent() const {
  int32_t max = healthMax();
  int32_t current = health();
  if (max <= 0 || current <= 0) return 0.0f;
  return std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f);
}

bool Entity::IsHidden() const { return proxchecker != nullptr && proxchecker->forceHidden; }

void Entity::Hide() {
  if (WarnUnlessServer(*this, "Hide") && proxchecker != nullptr) proxchecker->forceHidden = true;
}

void Entity::Show() {
  if (WarnUnlessServer(*this, "Show") && proxchecker != nullptr) proxchecker->forceHidden = false;
}

float Entity::VisRange() const { return proxchecker != nullptr ? static_cast<float>(proxchecker->visRange) : 0.0f; }

void Entity::Revive(float healthPercentage) {
  if (!WarnUnlessServer(*this, "Revive")) return;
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
  if (Enabled() && health() > 0 && sync.healthRecovery) AddHealth(sync.healthRecoveryRate);
}

bool Entity::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<Entity> kHandlers{{"Recover", &Entity::Recover}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void Entity::OnStartServer() {
  InvokeRepeating("Recover", 1.0, 1.0);
  if (health() == 0) SetState("DEAD");
}

void Entity::Update() {
  NetworkIdentity* identity = Identity();
  if (identity == nullptr) return;
  // Nobody watches: skip the frame's work, unless hidden on purpose (it keeps running alone).
  if (identity->isServer && identity->observers.empty() && !IsHidden()) return;
  if (identity->isClient) UpdateClient();
  if (identity->isServer) SetState(UpdateServer());
}

bool Entity::OnSerialize(NetWriter& writer, bool initialState) {
  if (initialState) {
    EntityFields::WriteInitial(writer, sync);
    return true;
  }
  return EntityFields::WriteChanges(writer, sync, DirtyBits());
}

void Entity::OnDeserialize(NetReader& reader, bool initialState) {
  if (initialState) {
    EntityFields::ReadInitial(reader, sync);
  } else {
    EntityFields::ReadChanges(reader, sync);
  }
}

}  // namespace vox
