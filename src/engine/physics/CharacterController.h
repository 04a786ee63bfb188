#pragma once
// Moves its object as an upright capsule that slides along what it runs into: the walking body of
// a player. It needs a CapsuleCollider on the same object (the first one there), which is its shape:
// radius, height and centre offset are that collider's, read and set through it. Moving the
// object by Move is the only way it acts: it has no per-frame work and applies no gravity.
//
// Move(motion) moves the object's transform by `motion`, as far as the solids allow:
//   - Solids: every collider of the scene's PhysicsWorld that is not a trigger, lies on a layer of
//     collisionMask and is not on the controller's own object: the voxels of the grid and the
//     moving shapes (other players' capsules, boxes, rigid bodies' colliders) where they are now.
//     Triggers never stop it.
//   - The motion runs in three passes: up (its upward part), sideways (its horizontal part), down
//     (its downward part). Each is swept whole, so no motion however long (a frame's move at any
//     speed) passes through anything, and where the capsule meets a solid it stops skinWidth clear
//     of it and slides along it with the rest of that pass: a diagonal walk into a wall keeps its
//     part along the wall; a corner stops it. The sideways pass stays level: it slides along the
//     upright part of what it meets and never climbs by sliding. The down pass stops on ground
//     (below). The passes slide at most kMaxSlides times each.
//   - Ground is a contact whose normal lies within slopeLimit degrees of straight up: a floor,
//     or the edge of a voxel the capsule's bottom rests on with its centre not far past it. A
//     steeper contact below (the capsule mostly past an edge) is a side: the capsule slides off.
//   - Steps: when the controller was grounded after the previous Move, the motion does not go up,
//     and its sideways pass was stopped, the move is tried again lifted by stepOffset (as far as the
//     room above allows) and lowered after the sideways pass by that lift plus the motion's
//     downward part. That try is taken when it gets further along the horizontal motion and ends
//     standing higher up (on any upward-facing contact, which then counts as ground); what the
//     lift itself bumps into is neither flagged nor reported. A ledge up to stepOffset high is
//     walked onto, anything taller needs a jump. The default 0.3 keeps a whole voxel (1 unit) a
//     wall while small things on the floor do not stop a walk.
//   - Overlap at the start: a capsule that starts inside solids (spawned into a voxel, a voxel
//     placed on it, a moving box run into it) is first pushed out the shortest way: shallow
//     overlaps along their contact normals, deep ones by the shortest of the six axis moves that
//     frees it (up first on a tie), to skinWidth clear. If no axis move frees it within 256 solids,
//     the move goes on from where it is; solids that hold the capsule's centre line do not stop
//     it, so it can still walk out.
//   - Feet: standing, the capsule's bottom is skinWidth above the floor's top face.
//
// After a move:
//   - Flags() is its CollisionFlags: Below for ground, Above for a contact on the capsule's upper
//     half, Sides for any other; IsGrounded() is whether Below was set. A move by zero touches
//     nothing, so a controller kept on the ground moves down a little every step.
//   - Velocity() is the displacement of the object's position, pushing out included, divided by
//     the time step of the code that called Move: the scene clock's CurrentStep(), fixedDeltaTime
//     inside a fixed step and deltaTime in a frame update (zero when that step is not positive).
//   - Every ContactListener component of the controller's object, enabled or not, hears
//     OnControllerColliderHit once per collider touched during the move (first contact, in order
//     of contact), after the position, flags and velocity are final. The hit's point is on the
//     collider's surface, its normal points from the collider to the capsule, moveDirection is the
//     unit direction of the pass that met it and moveLength how far that pass went before it did.
//     A listener may move or destroy things; the collider pointers stay valid for the frame.
//
// Refusals: without an active CapsuleCollider on its object, or with a non-finite motion or
// position, Move changes nothing, logs a warning once per controller, and returns None (flags None,
// velocity zero, not grounded).
//
// Cost: the cells of the static grid around the capsule's path, plus the world's short list of
// moving shapes, per pass; never a scan of the world's colliders (LastMoveStats()).
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/PhysicsQuery.h"

namespace vox {

class CapsuleCollider;

class CharacterController : public Component {
 public:
  static constexpr int kMaxSlides = 5;

  // Gap kept to what the capsule touches, in units; negative counts as 0.
  float skinWidth = 0.01f;
  // Highest ledge walked onto without jumping, in units; 0 or less: none.
  float stepOffset = 0.3f;
  // Steepest contact, in degrees from straight up, that counts as ground (clamped to 0..90).
  float slopeLimit = 45.0f;
  // Layers of the colliders that stop the capsule.
  uint32_t collisionMask = kAllLayers;

  // Moves the object by `motion` (world units) with collisions; the flags of this move.
  CollisionFlags Move(glm::vec3 motion);

  CollisionFlags Flags() const { return flags_; }
  bool IsGrounded() const { return HasFlags(flags_, CollisionFlags::Below); }
  glm::vec3 Velocity() const { return velocity_; }

  // The shape: the first CapsuleCollider of the object, nullptr when it has none.
  CapsuleCollider* Capsule() const;
  // The capsule's values; 0 (or zero) without a capsule, whose setters then do nothing.
  float Radius() const;
  void SetRadius(float radius);
  float Height() const;
  void SetHeight(float height);
  glm::vec3 Center() const;
  void SetCenter(glm::vec3 center);

  // The physics world's work during the last Move: grid cells looked at and shapes tested.
  const QueryStats& LastMoveStats() const { return stats_; }

 private:
  CollisionFlags Refuse(const char* why);

  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
  QueryStats stats_;
  bool warned_ = false;
};

}  // namespace vox
