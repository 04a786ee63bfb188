#pragma once
// The solid colliders of a world as an upright capsule sees them, for the character controller:
// sweeps of the capsule and the way out of what it overlaps.
//
// An upright capsule (a vertical segment of half length h with radius r around it) meets a shape
// exactly where a sphere of radius r around the capsule's centre meets the shape stretched by h
// up and down. For the shapes colliders have, that stretched shape is a box "core" grown by a
// radius: a box stretched is a taller box (grown by 0), an upright capsule or a sphere of radius
// q stretched is a taller vertical segment (a flat box) grown by q. So every test here is one
// sphere of radius r + q against one box, which NarrowPhase answers exactly: a sweep finds the
// first contact over the whole distance, however long, and never passes through anything. A
// capsule that is not upright (no collider makes one) is taken as its bounding box.
//
// The capsule keeps `skin` clear of what it runs into: a sweep meets a solid where the gap would
// close to half the skin and stops where it is the whole skin; a solid already within the skin
// that the move heads into is met at distance 0, with the way back out to skin (backOff). So a capsule resting on a floor
// or against a wall meets it again when it moves towards it, and never when it moves along it.
// The solids come from PhysicsWorld::SolidsNear over the cells around the path, a stretch of at
// most kStretch at a time, so a sweep costs the cells near its path, however far it goes.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {

class Collider;
class GameObject;

class CapsuleSweeper {
 public:
  // Length of path whose surroundings are gathered at once.
  static constexpr double kStretch = 1.0;

  struct Contact {
    Collider* collider = nullptr;
    double distance = 0.0;   // how far the sweep goes before it stops, skin clear of the solid
    glm::dvec3 normal{0.0};  // unit, from the collider towards the capsule
    glm::dvec3 point{0.0};   // on the collider's surface, where the capsule touches it
    // Met within the skin at the start (distance 0): how far to step back along the normal to be
    // skin clear again.
    double backOff = 0.0;
  };

  // The capsule and what it collides with: non-trigger colliders on layerMask, not of `self`.
  CapsuleSweeper(const PhysicsWorld& world, const GameObject& self, uint32_t layerMask, double radius,
                 double halfSegment, double skin);

  // The first solid the capsule centred at `centre` touches moving along the unit `direction`
  // within `distance`. Solids it is moving away from or along (within 1e-6 of parallel) are
  // passed; so are solids its centre is inside the core of (only PushOut gets out of those).
  std::optional<Contact> Sweep(const glm::dvec3& centre, const glm::dvec3& direction, double distance);

  // Moves `centre` out of every solid the capsule overlaps, to skin clear of it. Overlaps less
  // deep than the radius are undone one by one, deepest first, along their contact normals;
  // deeper ones (and ones that do not settle that way) by the shortest of the six axis moves that
  // frees the capsule, up first on a tie. False, with `centre` unchanged, when no axis move within
  // kMaxEscapeSteps solids frees it.
  bool PushOut(glm::dvec3& centre);

  // The world's work for the calls so far, summed.
  const QueryStats& Stats() const { return stats_; }

 private:
  static constexpr int kMaxPushes = 8;
  static constexpr int kMaxEscapeSteps = 256;

  struct Solid {
    Collider* collider = nullptr;
    WorldShape core;        // the stretched shape's box (float, as NarrowPhase takes it)
    glm::dvec3 min{0.0};    // that box in double
    glm::dvec3 max{0.0};
    double radius = 0.0;    // the capsule's radius plus the shape's own
    double ownRadius = 0.0;  // the shape's own (0 for a box)
    double shapeMinY = 0.0;  // the unstretched core's height range
    double shapeMaxY = 0.0;
  };

  // solids_ = those near the capsule moving from `from` to `to` (centres).
  void Gather(const glm::dvec3& from, const glm::dvec3& to);
  // The point on the solid's real surface for a point `onCore` of its stretched core.
  glm::dvec3 SurfacePoint(const Solid& solid, const glm::dvec3& onCore, const glm::dvec3& normal) const;
  // How far along axis `axis` (sign `step`) the centre must go to be skin clear of the solid;
  // 0 when it is not in the way.
  double EscapeAlong(const Solid& solid, const glm::dvec3& centre, int axis, int step) const;
  bool Penetrates(const Solid& solid, const glm::dvec3& centre) const;
  bool EscapeByAxis(glm::dvec3& centre);

  const PhysicsWorld& world_;
  const GameObject& self_;
  uint32_t layerMask_;
  double radius_;
  double half_;
  double skin_;
  std::vector<PhysicsWorld::ColliderShape> shapes_;
  std::vector<Solid> solids_;
  QueryStats stats_;
};

}  // namespace vox
