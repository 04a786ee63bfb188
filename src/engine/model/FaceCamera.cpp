#include "engine/model/FaceCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/MainCamera.h"

namespace vox {

MainCamera& MainCamera::Of(Scene& scene) { return scene.Service<MainCamera>(); }

void FaceCamera::LateUpdate() {
  const std::optional<glm::vec3> forward = MainCamera::Of(GetScene()).forward;
  if (!forward) return;
  const float length = glm::length(*forward);
  if (!std::isfinite(length) || length < 1e-6f) return;
  const glm::vec3 direction = *forward / length;
  // Straight up or down has no "up" of its own: the world's z axis stands in for it.
  const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  Object().transform.rotation = glm::quatLookAtLH(direction, up);
}

}  // namespace vox
