#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace vox {

WorldShape CapsuleCollider::Shape() const {
  glm::vec3 centre = WorldCenter();
  float r = std::max(radius, 0.0f);
  // The segment between the centres of the end spheres.
  float half = std::max(height * 0.5f - r, 0.0f);
  glm::vec3 up(0.0f, half, 0.0f);
  return WorldShape::Capsule(centre - up, centre + up, radius);
}

}  // namespace vox
