#include "engine/physics/CapsuleSweeper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/NarrowPhase.h"

namespace vox {
namespace {

// A move this close to parallel with a surface (cosine of the angle to its normal) slides along
// it: over the longest move the frame clock allows it sinks far less than any skin into it.
constexpr double kGrazing = 1e-6;
// The gathering box reaches this much beyond the capsule and its skin: float bounds round.
constexpr double kGatherMargin = 1e-3;

}  // namespace

CapsuleSweeper::CapsuleSweeper(const PhysicsWorld& world, const GameObject& self, uint32_t layerMask, double radius,
                               double halfSegment, double skin)
    : world_(world), self_(self), layerMask_(layerMask), radius_(radius), half_(halfSegment), skin_(skin) {}

void CapsuleSweeper::Gather(const glm::dvec3& from, const glm::dvec3& to) {
  glm::dvec3 extent(radius_, half_ + radius_, radius_);
  extent += skin_ + kGatherMargin;
  shapes_.clear();
  world_.SolidsNear(glm::min(from, to) - extent, glm::max(from, to) + extent, layerMask_, &self_, shapes_);
  const QueryStats& query = world_.LastQueryStats();
  stats_.cellsVisited += query.cellsVisited;
  stats_.scannedAll = stats_.scannedAll || query.scannedAll;

  solids_.clear();
  const float stretch = static_cast<float>(half_);
  for (const PhysicsWorld::ColliderShape& found : shapes_) {
    const WorldShape& shape = found.shape;
    if (!shape.finite) continue;
    Solid solid;
    solid.collider = found.collider;
    Aabb core = shape.Bounds();
    bool upright = shape.kind == ShapeKind::Capsule && shape.a.x == shape.b.x && shape.a.z == shape.b.z;
    if (upright) {
      core.min = glm::min(shape.a, shape.b);  // the segment, as a flat box
      core.max = glm::max(shape.a, shape.b);
      solid.ownRadius = std::max(static_cast<double>(shape.radius), 0.0);
    }
    solid.shapeMinY = core.min.y;
    solid.shapeMaxY = core.max.y;
    core.min.y -= stretch;
    core.max.y += stretch;
    solid.core = WorldShape::Box(core.min, core.max);
    solid.min = glm::dvec3(solid.core.a);
    solid.max = glm::dvec3(solid.core.b);
    solid.radius = radius_ + solid.ownRadius;
    solids_.push_back(solid);
  }
}

glm::dvec3 CapsuleSweeper::SurfacePoint(const Solid& solid, const glm::dvec3& onCore, const glm::dvec3& normal) const {
  glm::dvec3 point = onCore;
  point.y = std::clamp(point.y, solid.shapeMinY, solid.shapeMaxY);
  return point + normal * solid.ownRadius;
}

std::optional<CapsuleSweeper::Contact> CapsuleSweeper::Sweep(const glm::dvec3& centre, const glm::dvec3& direction,
                                                            double distance) {
  std::optional<Contact> best;
  auto consider = [&](const Solid& solid) {
    ++stats_.shapesTested;
    // A solid counts once the gap closes to half the skin; the capsule then stops where the gap
    // is the whole skin. A capsule resting skin clear of a floor or wall so never meets the
    // rounded edges of the next voxels in line, which float rounding would otherwise bring a
    // hair within reach.
    double reach = solid.radius + skin_ * 0.5;
    glm::dvec3 closest = glm::clamp(centre, solid.min, solid.max);
    glm::dvec3 offset = centre - closest;
    double distanceSq = glm::dot(offset, offset);
    Contact contact;
    contact.collider = solid.collider;
    if (distanceSq < reach * reach) {
      // Touching already: met now if the move heads into it.
      if (distanceSq <= 0.0) return;
      double gap = std::sqrt(distanceSq);
      contact.normal = offset / gap;
      if (glm::dot(direction, contact.normal) >= -kGrazing) return;
      contact.point = SurfacePoint(solid, closest, contact.normal);
      contact.backOff = skin_ - (gap - solid.radius);
    } else {
      auto hit = SweepSphere(solid.core, centre, direction, reach, distance);
      if (!hit) return;
      double head = -glm::dot(direction, hit->normal);
      if (head <= kGrazing) return;
      // Where the gap is the whole skin: nowhere ahead when it is less already.
      auto stop = SweepSphere(solid.core, centre, direction, solid.radius + skin_, distance);
      contact.distance = stop ? std::min(stop->distance, hit->distance) : 0.0;
      if (!stop) contact.backOff = std::max(skin_ - (std::sqrt(distanceSq) - solid.radius), 0.0);
      contact.normal = hit->normal;
      contact.point = SurfacePoint(solid, hit->point, hit->normal);
    }
    // Equal distances: the surface met most head-on, then the collider made first.
    bool better = !best || contact.distance < best->distance;
    if (best && contact.distance == best->distance) {
      double head = glm::dot(direction, contact.normal);
      double bestHead = glm::dot(direction, best->normal);
      better = head < bestHead || (head == bestHead && contact.collider->Id() < best->collider->Id());
    }
    if (better) best = contact;
  };

  double covered = 0.0;
  while (true) {
    double end = std::min(covered + kStretch, distance);
    Gather(centre + direction * covered, centre + direction * end);
    for (const Solid& solid : solids_) consider(solid);
    // Anything met later than the best contact lies in a stretch already gathered.
    if ((best && best->distance <= end) || end >= distance) break;
    covered = end;
  }
  return best;
}

bool CapsuleSweeper::Penetrates(const Solid& solid, const glm::dvec3& centre) const {
  return PointBoxDistanceSq(centre, solid.min, solid.max) < solid.radius * solid.radius;
}

double CapsuleSweeper::EscapeAlong(const Solid& solid, const glm::dvec3& centre, int axis, int step) const {
  double reach = solid.radius + skin_;
  double acrossSq = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (i == axis) continue;
    double gap = centre[i] - std::clamp(centre[i], solid.min[i], solid.max[i]);
    acrossSq += gap * gap;
  }
  if (acrossSq >= reach * reach) return 0.0;
  double along = std::sqrt(reach * reach - acrossSq);
  double need = step > 0 ? solid.max[axis] + along - centre[axis] : centre[axis] - (solid.min[axis] - along);
  return std::max(need, 0.0);
}

bool CapsuleSweeper::PushOut(glm::dvec3& centre) {
  for (int push = 0; push < kMaxPushes; ++push) {
    Gather(centre, centre);
    const Solid* deepest = nullptr;
    double deepestGap = 0.0;
    glm::dvec3 normal(0.0);
    for (const Solid& solid : solids_) {
      ++stats_.shapesTested;
      if (!Penetrates(solid, centre)) continue;
      glm::dvec3 offset = centre - glm::clamp(centre, solid.min, solid.max);
      double gap = glm::length(offset);
      if (gap <= 0.0) return EscapeByAxis(centre);  // the centre is inside the core: no normal to follow
      if (deepest == nullptr || solid.radius - gap > deepest->radius - deepestGap) {
        deepest = &solid;
        deepestGap = gap;
        normal = offset / gap;
      }
    }
    if (deepest == nullptr) return true;
    centre += normal * (deepest->radius + skin_ - deepestGap);
  }
  return EscapeByAxis(centre);
}

bool CapsuleSweeper::EscapeByAxis(glm::dvec3& centre) {
  struct Way {
    int axis;
    int step;
  };
  static constexpr Way kWays[] = {{1, 1}, {0, 1}, {0, -1}, {2, 1}, {2, -1}, {1, -1}};
  double best = std::numeric_limits<double>::infinity();
  const Way* bestWay = nullptr;
  for (const Way& way : kWays) {
    double moved = 0.0;
    for (int i = 0; i < kMaxEscapeSteps && moved < best; ++i) {
      glm::dvec3 at = centre;
      at[way.axis] += way.step * moved;
      Gather(at, at);
      double need = 0.0;
      bool blocked = false;
      for (const Solid& solid : solids_) {
        ++stats_.shapesTested;
        if (!Penetrates(solid, at)) continue;
        blocked = true;
        need = std::max(need, EscapeAlong(solid, at, way.axis, way.step));
      }
      if (!blocked) {
        best = moved;
        bestWay = &way;
        break;
      }
      moved += std::max(need, skin_ * 1e-3);
    }
  }
  if (bestWay == nullptr) return false;
  centre[bestWay->axis] += bestWay->step * best;
  return true;
}

}  // namespace vox
