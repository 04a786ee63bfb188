#pragma once
// A body the physics world moves: velocity, gravity, drag, impulses, landing and sliding on the
// static colliders, and a resting state that costs almost nothing.
//
// Shape: the first collider on the body's object that is not a trigger (the first collider when
// all are triggers). The body collides as that collider's bounding box, so a sphere lies on a floor
// like a box of its diameter and does not roll off edges: bodies are item drops and other small
// things, not a general solver. A body whose object or collider is inactive, or that has no
// collider, is not simulated.
//
// Each fixed step (RigidBodyStepper, one per world, bodies in creation order) a dynamic body:
//   - gains gravity (the world's `gravity`) when useGravity, loses speed to drag;
//   - moves by velocity * dt one axis at a time (the gravity axis first) against the static,
//     non-trigger colliders on collisionMask. Each axis move is swept over its whole length, so a
//     fast body never passes through a voxel, and a move that is stopped puts the body's face
//     exactly on the face it ran into (a 0.25 box dropped on the voxel at y = 10 rests at
//     bottom 10.5, not 10.499998). The velocity along that axis is reflected by bounciness (and
//     dropped when small); on the supporting face friction slows the sliding.
//   - Moving colliders and other bodies are ignored: there are few bodies and they are small, and
//     a body pushing players about is not wanted. Triggers never stop a body.
//   - A body already overlapping a static box (a voxel placed on it) is not pushed out; it moves
//     freely until it is clear of that box.
//
// Rest: a body that stays supported and slower than kRestSpeed for kRestSteps steps (or, with no
// gravity acting on it, just slow) stops and rests. A resting body costs one position compare per
// step until something wakes it: AddImpulse, SetVelocity, WakeUp, its position set by code, the
// removal of a static collider next to it (the world logs removed static boxes), re-activation,
// or the periodic support check (every kSupportCheckSteps steps, spread over the bodies), which
// also notices a voxel turned into a trigger or moved to another layer.
//
// Non-finite values never reach the grid: a body whose velocity or position is NaN or infinite is
// stopped (velocity zero, not moved) and a warning logged once for that body. A non-finite impulse
// or a mass that is not positive and finite is refused with a warning.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/WorldShape.h"

namespace vox {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  static constexpr float kRestSpeed = 0.05f;     // m/s
  static constexpr int kRestSteps = 10;          // steps slow and supported before resting
  static constexpr int kSupportCheckSteps = 50;  // a resting body re-checks its support this often

  RigidBody();
  ~RigidBody() override;

  bool useGravity = true;
  // Not moved by the simulation at all: only by whoever sets its position.
  bool isKinematic = false;
  float mass = 1.0f;
  // Per second: each step divides the velocity by 1 + drag * dt. Negative or NaN counts as 0.
  float drag = 0.0f;
  // Share of the speed into a surface that comes back out of it, 0 (none) to 1.
  float bounciness = 0.0f;
  // Sliding on a supporting face slows by friction * |gravity| per second.
  float friction = 0.6f;
  // Layers of the static colliders the body collides with.
  uint32_t collisionMask = kAllLayers;

  glm::vec3 Velocity() const { return velocity_; }
  // Sets the velocity and wakes the body.
  void SetVelocity(glm::vec3 velocity);
  // Changes the velocity by impulse / mass and wakes the body.
  void AddImpulse(glm::vec3 impulse);
  // The linear part of an impulse at a world point: bodies do not rotate, so the point does not
  // matter and this is AddImpulse.
  void AddImpulseAtPoint(glm::vec3 impulse, glm::vec3 point);

  bool IsResting() const { return resting_; }
  void WakeUp();
  // Whether the last simulated step ended on a supporting face (or the body rests on one).
  bool IsGrounded() const { return grounded_; }

  // The collider that gives the body its shape, nullptr when there is none.
  Collider* ShapeCollider() const;

  // Creation order: the order in which the stepper moves bodies.
  uint64_t Id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RigidBodyStepper;

  void Stop();

  glm::vec3 velocity_{0.0f};
  glm::vec3 restPosition_{0.0f};
  Aabb restBounds_;
  mutable Collider* shape_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  uint64_t id_;
  int slowSteps_ = 0;
  bool resting_ = false;
  bool restsOnSupport_ = false;  // false: rests because no gravity acts on it
  bool grounded_ = false;
  bool simulatedLastStep_ = false;
  bool warnedNonFinite_ = false;
};

}  // namespace vox
