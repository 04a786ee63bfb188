/*
 * Steps half the absolute size each way from the centre, so negative lengths cannot swap corners.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace vox {

WorldShape BoxCollider::Shape() const {
  glm::vec3 centre = WorldCenter();
  glm::vec3 half = glm::abs(size) * 0.5f;
  return WorldShape::Box(centre - half, centre + half);
}

}  // namespace vox
