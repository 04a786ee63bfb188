#include "game/models/FacesWalkDirection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/LocalPose.h"

namespace vox {

namespace {
// Below this many units a frame the object stands still: jitter of the position updates does not
// turn the figure.
constexpr float kMinStep = 0.01f;
}  // namespace

void FacesWalkDirection::Start() {
  if (const GameObject* mover = Object().Parent()) lastPosition_ = mover->transform.position;
}

void FacesWalkDirection::LateUpdate() {
  const GameObject* mover = Object().Parent();
  auto* pose = Object().GetComponent<LocalPose>();
  if (mover == nullptr || pose == nullptr) return;
  const glm::vec3 step = mover->transform.position - lastPosition_;
  lastPosition_ = mover->transform.position;
  if (step.x * step.x + step.z * step.z > kMinStep * kMinStep) {
    targetYaw_ = glm::degrees(std::atan2(step.x, step.z));
  }
  const glm::quat target = glm::angleAxis(glm::radians(targetYaw_), glm::vec3(0.0f, 1.0f, 0.0f));
  const float fraction = std::clamp(turnRate * static_cast<float>(GetScene().clock.deltaTime), 0.0f, 1.0f);
  pose->rotation = glm::normalize(glm::slerp(pose->rotation, target, fraction));
}

}  // namespace vox
