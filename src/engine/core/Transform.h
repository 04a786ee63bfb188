#pragma once
// Position and rotation of a scene object in world space, with its place in the object tree.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vox {

class GameObject;

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  GameObject* parent = nullptr;
  std::vector<GameObject*> children;
};

}  // namespace vox
