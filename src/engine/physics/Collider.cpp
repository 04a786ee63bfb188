#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
namespace {

std::atomic<uint64_t> nextColliderId{1};

// A voxel's object block holds its box collider: keep it at the size its fields are packed for.
static_assert(sizeof(BoxCollider) <= 48, "BoxCollider grew: see the field order in Collider.h");

}  // namespace

Collider::Collider() { SetId(nextColliderId++); }

Collider::Collider(bool isStatic) : static_(isStatic) { SetId(nextColliderId++); }

Collider::~Collider() {
  if (PhysicsWorld* world = World()) world->Unregister(*this);
}

void Collider::SetId(uint64_t id) {
  idHigh_ = static_cast<uint16_t>(id >> 32);
  idLow_ = static_cast<uint32_t>(id);
}

PhysicsWorld* Collider::World() const { return place_ == Place::None ? nullptr : PhysicsWorld::Find(GetScene()); }

int Collider::Layer() const { return Object().layer; }

bool Collider::Selected(uint32_t layerMask, bool includeTriggers) const {
  return (LayerBit(Layer()) & layerMask) != 0 && (includeTriggers || !isTrigger);
}

glm::vec3 Collider::WorldCenter() const { return Object().transform.position + center; }

void Collider::SetStatic(bool isStatic) {
  if (static_ == isStatic) return;
  // Out of the world while the flag changes: where it was registered follows from the flag.
  PhysicsWorld* world = World();
  if (world != nullptr) world->Unregister(*this);
  static_ = isStatic;
  if (world != nullptr) world->Register(*this);
}

void Collider::UpdateStatic() {
  if (!static_) return;
  if (PhysicsWorld* world = World()) {
    world->Unregister(*this);
    world->Register(*this);
  }
}

void Collider::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Of(GetScene());
  if (place_ == Place::None) world.Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = World()) world->Unregister(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* world = World()) world->Unregister(*this);
}

}  // namespace vox
