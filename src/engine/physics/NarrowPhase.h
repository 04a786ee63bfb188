#pragma once
// Exact tests of one query against one WorldShape, in double precision.
//
// The contact rule, the same for every test: a query finds a shape only when it reaches the
// shape's inside. Surfaces that merely touch do not count, so a unit box query around a voxel cell
// does not report the 26 voxels around it that share a face, edge or corner with it, and a sphere
// cast sliding along a floor it touches does not stop. Points, and rays running exactly along a box face, have no width to
// reach inside with: for them a box owns its faces the way a cell [x, x+1) does, the low face but
// not the high one, so a point or ray on the face between two voxels is in exactly one of them and
// never slips through the crack. A cast that starts inside a shape (a sphere cast: overlapping it)
// does not report that shape: a ray cast from inside the caster's own capsule finds what lies
// beyond it.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/WorldShape.h"

namespace vox {

struct ShapeHit {
  double distance = 0.0;    // how far the ray (or the sphere's centre) travelled
  glm::dvec3 point{0.0};    // contact point on the shape's surface
  glm::dvec3 normal{0.0};   // unit surface normal at the contact, facing the caster
};

// Sweeps a sphere of `radius` (0: a ray) from `origin` along the unit vector `direction` for at
// most `maxDistance` (may be infinite). Against a box a ray reports the face it enters first; when
// it enters exactly through an edge or corner the face whose axis the ray is most aligned with
// wins, and among equally aligned faces x before y before z. Nothing for a non-finite shape.
std::optional<ShapeHit> SweepSphere(const WorldShape& shape, const glm::dvec3& origin, const glm::dvec3& direction,
                                    double radius, double maxDistance);

// True when the closed ball of `radius` around `centre` reaches the shape's interior: its nearest
// point is closer than `radius` (box: clamp; sphere: centre distance; capsule: segment distance).
bool SphereOverlaps(const WorldShape& shape, const glm::dvec3& centre, double radius);

// True when the box [min, max] and the shape share interior points.
bool BoxOverlaps(const WorldShape& shape, const glm::dvec3& min, const glm::dvec3& max);

// True when the two shapes share interior points; symmetric in its arguments.
bool ShapesOverlap(const WorldShape& first, const WorldShape& second);

double PointBoxDistanceSq(const glm::dvec3& point, const glm::dvec3& min, const glm::dvec3& max);
glm::dvec3 ClosestPointOnSegment(const glm::dvec3& point, const glm::dvec3& a, const glm::dvec3& b);
double PointSegmentDistanceSq(const glm::dvec3& point, const glm::dvec3& a, const glm::dvec3& b);
// Smallest squared distance between the segments a-b and c-d (either may be a point).
double SegmentSegmentDistanceSq(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d);
// Exact smallest squared distance between the segment a-b and the box [min, max].
double SegmentBoxDistanceSq(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& min, const glm::dvec3& max);

}  // namespace vox
