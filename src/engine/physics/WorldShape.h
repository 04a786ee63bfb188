#pragma once
// A collider's shape in world space, the form every query tests against. Two kinds cover the
// three colliders: an axis-aligned box, and a capsule (all points within `radius` of the segment
// a-b), which is a sphere when a == b.
#include <cmath>
#include <cstdint>

#include <glm/vec3.hpp>

namespace vox {

// No component is NaN or infinite.
inline bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Axis-aligned box in world space, min <= max on every axis.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

enum class ShapeKind : uint8_t { Box, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 a{0.0f};  // box: min corner; capsule: one end of the segment
  glm::vec3 b{0.0f};  // box: max corner; capsule: the other end
  float radius = 0.0f;  // capsule only
  // False when any value is NaN or infinite: such a shape collides with nothing.
  bool finite = true;

  // The box [min, max]; corners in any order are sorted per axis.
  static WorldShape Box(glm::vec3 min, glm::vec3 max);
  // The capsule around segment a-b; a negative radius counts as 0.
  static WorldShape Capsule(glm::vec3 a, glm::vec3 b, float radius);

  Aabb Bounds() const;
};

}  // namespace vox
