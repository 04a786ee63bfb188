#pragma once
// Contact notifications a component can listen to by deriving from this as well as Component.
// TriggerTracker sends the trigger ones to the listening components of both objects (see there);
// CharacterController sends OnControllerColliderHit to those of its own object (see there).
#include <glm/vec3.hpp>

namespace vox {

class Collider;

// What a character controller's move ran into.
struct ControllerHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};          // on the collider's surface, where the capsule touched it
  glm::vec3 normal{0.0f};         // unit, from the collider towards the capsule
  glm::vec3 moveDirection{0.0f};  // unit direction of the pass of the move that met it
  float moveLength = 0.0f;        // how far that pass went before it met it
};

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  // Another collider began / stopped overlapping a trigger; sent to both objects.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The controller of this object ran into a collider during a move.
  virtual void OnControllerColliderHit(const ControllerHit& /*hit*/) {}
};

}  // namespace vox
