#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
namespace {

std::atomic<uint64_t> nextColliderId{1};

}  // namespace

Collider::Collider() : id_(nextColliderId++) {}

Collider::Collider(bool isStatic) : static_(isStatic), id_(nextColliderId++) {}

Collider::~Collider() {
  if (world_ != nullptr) world_->Unregister(*this);
}

int Collider::Layer() const { return Object().layer; }

bool Collider::Selected(uint32_t layerMask, bool includeTriggers) const {
  return (LayerBit(Layer()) & layerMask) != 0 && (includeTriggers || !isTrigger);
}

glm::vec3 Collider::WorldCenter() const { return Object().transform.position + center; }

void Collider::SetStatic(bool isStatic) {
  if (static_ == isStatic) return;
  static_ = isStatic;
  if (world_ != nullptr) {
    PhysicsWorld* world = world_;
    world->Unregister(*this);
    world->Register(*this);
  }
}

void Collider::UpdateStatic() {
  if (world_ == nullptr || !static_) return;
  PhysicsWorld* world = world_;
  world->Unregister(*this);
  world->Register(*this);
}

void Collider::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Of(GetScene());
  if (world_ != &world) world.Register(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace vox
