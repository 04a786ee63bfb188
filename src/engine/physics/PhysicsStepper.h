#pragma once
// Something the physics world advances once per fixed step. The world runs its own two first
// (RigidBodyStepper, then TriggerTracker) and then any added later, in the order they were added,
// from its FixedUpdate.
namespace vox {

class PhysicsWorld;

class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  // One fixed step of `dt` seconds of game time; may run queries and add or remove steppers.
  virtual void PhysicsStep(PhysicsWorld& world, double dt) = 0;
};

}  // namespace vox
