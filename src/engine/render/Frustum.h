#pragma once
// The view volume as six inward-facing planes (a point p is inside a plane when
// dot(normal, p) + distance >= 0), taken from a view-projection matrix.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vox {

class Frustum {
 public:
  static Frustum FromMatrix(const glm::mat4& viewProjection);

  // False only when the box lies wholly outside one plane: a box near a corner of the volume may
  // pass though it is outside (the usual conservative test), a box inside never fails.
  bool IntersectsBox(const glm::vec3& min, const glm::vec3& max) const;

  // xyz the plane's unit normal, w its distance term.
  std::array<glm::vec4, 6> planes{};
};

}  // namespace vox
