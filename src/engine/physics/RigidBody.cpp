/*
 * Holds a rigid body's velocity and rest state and ties it to its scene's world: enabling adds it
 * there, while disabling, destruction and the destructor each remove it if world_ is set.
 * SetVelocity and accepted impulses also wake the body. ShapeCollider picks the collider that
 * represents it.
 */
#include "engine/physics/RigidBody.h"

#include <atomic>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldShape.h"

namespace vox {
namespace {

// Starts at 1, so the first body does not get id 0.
std::atomic<uint64_t> nextBodyId{1};

}  // namespace

RigidBody::RigidBody() : id_(nextBodyId++) {}

RigidBody::~RigidBody() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
  velocity_ = velocity;
  WakeUp();
}

void RigidBody::AddImpulse(glm::vec3 impulse) {
  if (!IsFinite(impulse)) {
    spdlog::warn("rigid body on '{}': impulse ({}, {}, {}) is not finite; ignored", Object().name, impulse.x,
                 impulse.y, impulse.z);
    return;
  }
  // Keeps the division below from putting an infinity or NaN into velocity_ through a zero or NaN
  // mass.
  if (!std::isfinite(mass) || !(mass > 0.0f)) {
    spdlog::warn("rigid body on '{}': mass {} is not positive and finite; impulse ignored", Object().name, mass);
    return;
  }
  // An impulse of 10 on mass 2 adds 5 to the velocity.
  velocity_ += impulse / mass;
  WakeUp();
}

void RigidBody::AddImpulseAtPoint(glm::vec3 impulse, glm::vec3 /*point*/) { AddImpulse(impulse); }

void RigidBody::WakeUp() {
  resting_ = false;
  slowSteps_ = 0;
}

// Leaves resting_ as it is, so stopping a resting body does not wake it.
void RigidBody::Stop() {
  velocity_ = glm::vec3(0.0f);
  slowSteps_ = 0;
  grounded_ = false;
}

Collider* RigidBody::ShapeCollider() const {
  // isTrigger is checked again on each call; a cached collider turned trigger leads to a new
  // search.
  if (shape_ != nullptr && !shape_->isTrigger) return shape_;
  Collider* firstTrigger = nullptr;
  for (const auto& component : Object().Components()) {
    auto* collider = dynamic_cast<Collider*>(component);
    if (collider == nullptr) continue;
    if (!collider->isTrigger) {
      shape_ = collider;  // components live as long as their object, so the pointer stays good
      return collider;
    }
    // Returned only when no solid collider exists, and not cached, so a solid one added later
    // wins.
    if (firstTrigger == nullptr) firstTrigger = collider;
  }
  return firstTrigger;
}

void RigidBody::OnEnable() { PhysicsWorld::Of(GetScene()).AddBody(*this); }

void RigidBody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

}  // namespace vox
