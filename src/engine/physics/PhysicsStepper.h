#pragma once
// Something the physics world advances once per fixed step: the place where rigid bodies (gravity,
// velocity, kinematic flag, impulses, resting) and the trigger tracking behind ContactListener
// plug in. Neither exists yet; the world already runs its steppers, in the order they were added,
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
