/*
 * Builds the two kinds of world-space shape and the axis-aligned box around each. Box sorts its
 * corners on entry, so Bounds can hand them back as they are.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>

#include <glm/common.hpp>

namespace vox {
namespace {


}  // namespace

WorldShape WorldShape::Box(glm::vec3 min, glm::vec3 max) {
  WorldShape shape;
  shape.kind = ShapeKind::Box;
  shape.a = glm::min(min, max);
  shape.b = glm::max(min, max);
  shape.finite = IsFinite(min) && IsFinite(max);
  return shape;
}

WorldShape WorldShape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
  WorldShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.a = a;
  shape.b = b;
  // NaN fails this comparison and is stored as 0, so `finite` below tests the argument, not the
  // stored radius.
  shape.radius = radius > 0.0f ? radius : 0.0f;
  shape.finite = IsFinite(a) && IsFinite(b) && std::isfinite(radius);
  return shape;
}

Aabb WorldShape::Bounds() const {
  if (kind == ShapeKind::Box) return Aabb{a, b};
  glm::vec3 r(radius);
  return Aabb{glm::min(a, b) - r, glm::max(a, b) + r};
}

}  // namespace vox
