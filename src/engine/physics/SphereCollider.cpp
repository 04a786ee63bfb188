/*
 * Builds a sphere's world shape as a capsule of zero length.
 */
#include "engine/physics/SphereCollider.h"

namespace vox {

WorldShape SphereCollider::Shape() const {
  glm::vec3 centre = WorldCenter();
  return WorldShape::Capsule(centre, centre, radius);
}

}  // namespace vox
