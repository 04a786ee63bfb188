#include "engine/physics/NarrowPhase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace vox {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The times at which origin + t * direction is inside the open box (min, max): (enter, exit),
// empty when enter >= exit. `axis` is the axis whose faces bound the entry (-1 when none does).
struct SlabSpan {
  double enter = -kInf;
  double exit = kInf;
  int axis = -1;
};

// Whether a coordinate that does not move lies within [min, max] for the ray: a flat span holds
// what it touches; a ray runs inside a box when it runs inside the box's cell-like half-open span
// [min, max). That is how cells own their faces too, so a ray along the face shared by two voxels
// hits exactly one of them (the one on the + side) instead of slipping between both.
bool FixedCoordinateInside(double value, double min, double max, bool halfOpen) {
  return halfOpen ? (min <= value && value < max) : (min < value && value < max);
}

// Nothing when the ray runs parallel to a pair of faces outside them.
std::optional<SlabSpan> Slabs(const glm::dvec3& origin, const glm::dvec3& direction, const glm::dvec3& min,
                              const glm::dvec3& max, bool halfOpen) {
  SlabSpan span;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0) {
      if (!FixedCoordinateInside(origin[i], min[i], max[i], halfOpen)) return std::nullopt;
      continue;
    }
    double inverse = 1.0 / direction[i];
    double near = (min[i] - origin[i]) * inverse;
    double far = (max[i] - origin[i]) * inverse;
    if (near > far) std::swap(near, far);
    // Ties go to the axis the ray is most aligned with; the loop order settles equal alignment.
    if (near > span.enter ||
        (near == span.enter && span.axis >= 0 && std::abs(direction[i]) > std::abs(direction[span.axis]))) {
      span.enter = near;
      span.axis = i;
    }
    span.exit = std::min(span.exit, far);
  }
  return span;
}

glm::dvec3 FaceNormal(int axis, const glm::dvec3& direction) {
  glm::dvec3 normal(0.0);
  normal[axis] = direction[axis] > 0.0 ? -1.0 : 1.0;
  return normal;
}

// First time a ray from outside the sphere enters it; nothing for a graze or when it starts inside.
std::optional<double> RaySphereEntry(const glm::dvec3& origin, const glm::dvec3& direction, const glm::dvec3& centre,
                                     double radius) {
  glm::dvec3 offset = origin - centre;
  double b = glm::dot(offset, direction);
  double c = glm::dot(offset, offset) - radius * radius;
  if (c < 0.0 || b >= 0.0) return std::nullopt;
  double discriminant = b * b - c;
  if (discriminant <= 0.0) return std::nullopt;
  return c / (-b + std::sqrt(discriminant));  // the near root, without cancellation
}

// First time a ray from outside enters the side of the cylinder around a-b (no end caps).
std::optional<double> RayCylinderSideEntry(const glm::dvec3& origin, const glm::dvec3& direction, const glm::dvec3& a,
                                           const glm::dvec3& axis, double length, double radius) {
  glm::dvec3 offset = origin - a;
  glm::dvec3 dirAcross = direction - axis * glm::dot(direction, axis);
  glm::dvec3 offsetAcross = offset - axis * glm::dot(offset, axis);
  double qa = glm::dot(dirAcross, dirAcross);
  if (qa < 1e-12) return std::nullopt;  // parallel to the axis: enters through an end sphere
  double qb = glm::dot(offsetAcross, dirAcross);
  double qc = glm::dot(offsetAcross, offsetAcross) - radius * radius;
  if (qc < 0.0 || qb >= 0.0) return std::nullopt;
  double discriminant = qb * qb - qa * qc;
  if (discriminant <= 0.0) return std::nullopt;
  double t = qc / (-qb + std::sqrt(discriminant));
  double along = glm::dot(offset + direction * t, axis);
  if (along < 0.0 || along > length) return std::nullopt;
  return t;
}

// First entry of a ray starting outside the capsule: the earliest entry into its side or either end
// sphere, since the capsule is the union of the three.
std::optional<double> RayCapsuleEntry(const glm::dvec3& origin, const glm::dvec3& direction, const glm::dvec3& a,
                                      const glm::dvec3& b, double radius) {
  double best = kInf;
  if (auto t = RaySphereEntry(origin, direction, a, radius)) best = std::min(best, *t);
  glm::dvec3 span = b - a;
  double length = glm::length(span);
  if (length > 1e-9) {
    if (auto t = RaySphereEntry(origin, direction, b, radius)) best = std::min(best, *t);
    if (auto t = RayCylinderSideEntry(origin, direction, a, span / length, length, radius)) best = std::min(best, *t);
  }
  if (best == kInf) return std::nullopt;
  return best;
}

std::optional<ShapeHit> RayBox(const glm::dvec3& origin, const glm::dvec3& direction, const glm::dvec3& min,
                               const glm::dvec3& max, double maxDistance) {
  auto span = Slabs(origin, direction, min, max, true);
  if (!span || !(span->enter < span->exit) || span->enter < 0.0 || span->enter > maxDistance) return std::nullopt;
  ShapeHit hit;
  hit.distance = span->enter;
  hit.point = origin + direction * span->enter;
  // Exactly on the face plane, so flooring the point plus half the normal names the cell in front.
  hit.point[span->axis] = direction[span->axis] > 0.0 ? min[span->axis] : max[span->axis];
  hit.normal = FaceNormal(span->axis, direction);
  return hit;
}

// A sphere swept against a box is a ray against the box rounded by the radius. Where the ray enters
// the box grown by the radius next to a face, that entry is the contact; next to an edge or corner
// the contact is with the capsules around the box edges there.
std::optional<ShapeHit> SweepSphereBox(const glm::dvec3& origin, const glm::dvec3& direction, double radius,
                                       const glm::dvec3& min, const glm::dvec3& max, double maxDistance) {
  if (PointBoxDistanceSq(origin, min, max) < radius * radius) return std::nullopt;  // starts overlapping
  glm::dvec3 grownMin = min - glm::dvec3(radius);
  glm::dvec3 grownMax = max + glm::dvec3(radius);
  auto span = Slabs(origin, direction, grownMin, grownMax, false);
  if (!span || !(span->enter < span->exit) || span->exit <= 0.0) return std::nullopt;
  double t = std::max(span->enter, 0.0);
  if (t > maxDistance) return std::nullopt;
  glm::dvec3 p = origin + direction * t;
  std::array<int, 3> side{};  // -1 below the box on that axis, +1 above, 0 within
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    side[i] = p[i] < min[i] ? -1 : (p[i] > max[i] ? 1 : 0);
    if (side[i] != 0) ++outside;
  }
  ShapeHit hit;
  if (outside <= 1) {
    if (span->enter < 0.0 || span->axis < 0) return std::nullopt;  // inside the rounded box after all
    hit.distance = span->enter;
    hit.point = glm::clamp(p, min, max);
    hit.point[span->axis] = direction[span->axis] > 0.0 ? min[span->axis] : max[span->axis];
    hit.normal = FaceNormal(span->axis, direction);
    return hit;
  }
  double best = kInf;
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      if (side[i] == 0 || side[j] == 0) continue;
      int k = 3 - i - j;
      glm::dvec3 a(0.0);
      a[i] = side[i] < 0 ? min[i] : max[i];
      a[j] = side[j] < 0 ? min[j] : max[j];
      glm::dvec3 b = a;
      a[k] = min[k];
      b[k] = max[k];
      if (auto entry = RayCapsuleEntry(origin, direction, a, b, radius)) best = std::min(best, *entry);
    }
  }
  if (best == kInf || best > maxDistance) return std::nullopt;
  glm::dvec3 centre = origin + direction * best;
  hit.distance = best;
  hit.point = glm::clamp(centre, min, max);
  glm::dvec3 away = centre - hit.point;
  double length = glm::length(away);
  hit.normal = length > 0.0 ? away / length : -direction;
  return hit;
}

std::optional<ShapeHit> SweepSphereCapsule(const glm::dvec3& origin, const glm::dvec3& direction, double radius,
                                           const WorldShape& shape, double maxDistance) {
  glm::dvec3 a(shape.a);
  glm::dvec3 b(shape.b);
  double reach = static_cast<double>(shape.radius) + radius;
  if (PointSegmentDistanceSq(origin, a, b) < reach * reach) return std::nullopt;  // starts inside
  auto entry = RayCapsuleEntry(origin, direction, a, b, reach);
  if (!entry || *entry > maxDistance) return std::nullopt;
  glm::dvec3 centre = origin + direction * *entry;
  glm::dvec3 axisPoint = ClosestPointOnSegment(centre, a, b);
  glm::dvec3 away = centre - axisPoint;
  double length = glm::length(away);
  ShapeHit hit;
  hit.distance = *entry;
  hit.normal = length > 0.0 ? away / length : -direction;
  hit.point = axisPoint + hit.normal * static_cast<double>(shape.radius);
  return hit;
}

// A point is inside a box when it is inside the box's half-open cell-like span [min, max) on every
// axis, so a point on a face shared by two voxels is in exactly one of them.
bool PointInside(const glm::dvec3& point, const glm::dvec3& min, const glm::dvec3& max) {
  for (int i = 0; i < 3; ++i) {
    if (!FixedCoordinateInside(point[i], min[i], max[i], true)) return false;
  }
  return true;
}

}  // namespace

double PointBoxDistanceSq(const glm::dvec3& point, const glm::dvec3& min, const glm::dvec3& max) {
  glm::dvec3 offset = point - glm::clamp(point, min, max);
  return glm::dot(offset, offset);
}

glm::dvec3 ClosestPointOnSegment(const glm::dvec3& point, const glm::dvec3& a, const glm::dvec3& b) {
  glm::dvec3 span = b - a;
  double lengthSq = glm::dot(span, span);
  if (lengthSq <= 0.0) return a;
  double t = std::clamp(glm::dot(point - a, span) / lengthSq, 0.0, 1.0);
  return a + span * t;
}

double PointSegmentDistanceSq(const glm::dvec3& point, const glm::dvec3& a, const glm::dvec3& b) {
  glm::dvec3 offset = point - ClosestPointOnSegment(point, a, b);
  return glm::dot(offset, offset);
}

double SegmentSegmentDistanceSq(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d) {
  // Closest points of the two lines, clamped to the segments: s on a-b, t on c-d.
  glm::dvec3 u = b - a;
  glm::dvec3 v = d - c;
  glm::dvec3 w = a - c;
  double uu = glm::dot(u, u);
  double vv = glm::dot(v, v);
  double vw = glm::dot(v, w);
  double s = 0.0;
  double t = 0.0;
  if (uu <= 0.0 && vv <= 0.0) {
    // two points
  } else if (uu <= 0.0) {
    t = std::clamp(vw / vv, 0.0, 1.0);
  } else {
    double uw = glm::dot(u, w);
    if (vv <= 0.0) {
      s = std::clamp(-uw / uu, 0.0, 1.0);
    } else {
      double uv = glm::dot(u, v);
      double denominator = uu * vv - uv * uv;  // 0 for parallel segments: any s will do, take 0
      s = denominator > 0.0 ? std::clamp((uv * vw - uw * vv) / denominator, 0.0, 1.0) : 0.0;
      t = (uv * s + vw) / vv;
      // t outside the segment: clamp it and find the s that goes with the clamped t.
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-uw / uu, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((uv - uw) / uu, 0.0, 1.0);
      }
    }
  }
  glm::dvec3 offset = (a + u * s) - (c + v * t);
  return glm::dot(offset, offset);
}

double SegmentBoxDistanceSq(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& min, const glm::dvec3& max) {
  // Along the segment the squared distance is convex and quadratic between the points where the
  // segment crosses a face plane, so its minimum is at such a crossing, at a piece's vertex or at
  // an end: evaluate exactly at each of those.
  glm::dvec3 span = b - a;
  std::array<double, 8> breaks{};
  size_t count = 0;
  breaks[count++] = 0.0;
  breaks[count++] = 1.0;
  for (int i = 0; i < 3; ++i) {
    if (span[i] == 0.0) continue;
    for (double plane : {min[i], max[i]}) {
      double t = (plane - a[i]) / span[i];
      if (t > 0.0 && t < 1.0) breaks[count++] = t;
    }
  }
  for (size_t i = 1; i < count; ++i) {  // insertion sort of at most eight values
    for (size_t j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
  }
  double best = std::min(PointBoxDistanceSq(a, min, max), PointBoxDistanceSq(b, min, max));
  for (size_t piece = 0; piece + 1 < count; ++piece) {
    double t0 = breaks[piece];
    double t1 = breaks[piece + 1];
    best = std::min(best, PointBoxDistanceSq(a + span * t1, min, max));
    // The quadratic of this piece: the axes outside the box at its middle contribute.
    glm::dvec3 mid = a + span * (0.5 * (t0 + t1));
    double quadratic = 0.0;
    double linear = 0.0;
    for (int i = 0; i < 3; ++i) {
      double bound = mid[i] < min[i] ? min[i] : (mid[i] > max[i] ? max[i] : mid[i]);
      if (bound == mid[i]) continue;
      quadratic += span[i] * span[i];
      linear += span[i] * (a[i] - bound);
    }
    if (quadratic > 0.0) {
      double vertex = std::clamp(-linear / quadratic, t0, t1);
      best = std::min(best, PointBoxDistanceSq(a + span * vertex, min, max));
    }
  }
  return best;
}

std::optional<ShapeHit> SweepSphere(const WorldShape& shape, const glm::dvec3& origin, const glm::dvec3& direction,
                                    double radius, double maxDistance) {
  if (!shape.finite) return std::nullopt;
  if (shape.kind == ShapeKind::Capsule) return SweepSphereCapsule(origin, direction, radius, shape, maxDistance);
  glm::dvec3 min(shape.a);
  glm::dvec3 max(shape.b);
  if (radius <= 0.0) return RayBox(origin, direction, min, max, maxDistance);
  return SweepSphereBox(origin, direction, radius, min, max, maxDistance);
}

bool SphereOverlaps(const WorldShape& shape, const glm::dvec3& centre, double radius) {
  if (!shape.finite) return false;
  if (shape.kind == ShapeKind::Capsule) {
    double reach = static_cast<double>(shape.radius) + radius;
    return PointSegmentDistanceSq(centre, glm::dvec3(shape.a), glm::dvec3(shape.b)) < reach * reach;
  }
  glm::dvec3 min(shape.a);
  glm::dvec3 max(shape.b);
  if (radius > 0.0) return PointBoxDistanceSq(centre, min, max) < radius * radius;
  return PointInside(centre, min, max);
}

bool BoxOverlaps(const WorldShape& shape, const glm::dvec3& min, const glm::dvec3& max) {
  if (!shape.finite) return false;
  if (shape.kind == ShapeKind::Capsule) {
    double radius = shape.radius;
    return SegmentBoxDistanceSq(glm::dvec3(shape.a), glm::dvec3(shape.b), min, max) < radius * radius;
  }
  for (int i = 0; i < 3; ++i) {
    double low = shape.a[i];
    double high = shape.b[i];
    // A query flat on this axis is a plane of points, which a box holds the way it holds a point.
    bool meets = min[i] < max[i] ? (low < max[i] && min[i] < high) : FixedCoordinateInside(min[i], low, high, true);
    if (!meets) return false;
  }
  return true;
}

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) {
  if (!first.finite || !second.finite) return false;
  if (first.kind == ShapeKind::Box) return BoxOverlaps(second, glm::dvec3(first.a), glm::dvec3(first.b));
  if (second.kind == ShapeKind::Box) return BoxOverlaps(first, glm::dvec3(second.a), glm::dvec3(second.b));
  double reach = static_cast<double>(first.radius) + static_cast<double>(second.radius);
  return SegmentSegmentDistanceSq(glm::dvec3(first.a), glm::dvec3(first.b), glm::dvec3(second.a),
                                  glm::dvec3(second.b)) < reach * reach;
}

}  // namespace vox
