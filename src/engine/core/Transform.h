#pragma once
// Position and rotation of a scene object in world space. (Its place in the object tree is the
// object's own: GameObject::Parent, Children, SetParent.)
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vox {

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vox
