#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace vox {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Gribb and Hartmann: each plane is the fourth row of the matrix plus or minus another row.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum frustum;
  frustum.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& plane : frustum.planes) plane /= glm::length(glm::vec3(plane));
  return frustum;
}

bool Frustum::IntersectsBox(const glm::vec3& min, const glm::vec3& max) const {
  for (const glm::vec4& plane : planes) {
    // The corner farthest along the plane's normal: when even it is outside, the box is.
    const glm::vec3 corner(plane.x >= 0.0f ? max.x : min.x, plane.y >= 0.0f ? max.y : min.y,
                           plane.z >= 0.0f ? max.z : min.z);
    if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) return false;
  }
  return true;
}

}  // namespace vox
