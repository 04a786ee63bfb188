#pragma once
// Moves every RigidBody of one world once per fixed step (see RigidBody.h for the rules). The
// world owns one and runs it before the trigger tracking, so triggers see where bodies ended up.
//
// Bodies are kept in creation order, so a run is the same every time whatever order they were
// enabled in. The world tells the stepper of every static collider that leaves the grid (removed,
// disabled, re-registered elsewhere); a resting body near one checks its support at the next step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsStepper.h"
#include "engine/physics/WorldShape.h"

namespace vox {

class Collider;
class RigidBody;

class RigidBodyStepper : public PhysicsStepper {
 public:
  // More removed statics than this between two steps: every resting body re-checks its support.
  static constexpr size_t kRemovedLogLimit = 256;

  void Add(PhysicsWorld& world, RigidBody& body);
  void Remove(RigidBody& body);
  // Lets go of every body (the world retires).
  void Clear();
  // A static collider with these bounds left the world's grid.
  void NoteStaticRemoved(const Aabb& bounds);

  size_t BodyCount() const { return count_; }
  size_t RestingCount() const;

  void PhysicsStep(PhysicsWorld& world, double dt) override;

 private:
  struct Box {
    glm::dvec3 min;
    glm::dvec3 max;
  };
  // How far a move along one axis got, and the face it stopped at.
  struct AxisMove {
    double moved = 0.0;
    bool blocked = false;
    double face = 0.0;
  };

  void Simulate(PhysicsWorld& world, RigidBody& body, Collider& shape, double dt);
  // Whether the resting body should start moving again this step.
  bool Wakes(PhysicsWorld& world, RigidBody& body, Collider& shape, bool supportCheckDue);
  // Whether a small move along gravity would be stopped by a static box at once.
  bool Supported(PhysicsWorld& world, RigidBody& body, Collider& shape);
  // Fills near_ with the static boxes the body's bounds may meet moving by `move`.
  void GatherNear(PhysicsWorld& world, const RigidBody& body, const Box& bounds, const glm::dvec3& move);
  AxisMove MoveAlong(const Box& bounds, int axis, double delta) const;

  std::vector<RigidBody*> bodies_;  // by Id; nullptr: removed during a step
  size_t count_ = 0;
  std::vector<Box> near_;
  std::vector<WorldShape> shapes_;
  std::vector<Aabb> removed_;
  bool removedOverflow_ = false;
  uint64_t stepCount_ = 0;
  bool stepping_ = false;
  bool changedWhileStepping_ = false;
};

}  // namespace vox
