#include "game/entities/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"

namespace vox {

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
// The clamp reads a tilt only up to a half turn either way. From a tilt held within a quarter turn
// (the default limits), steps of at most a quarter turn never pass it.
constexpr float kLargestTiltStep = 90.0f;
// Tilting further than this one way ends at the limit whatever the start.
constexpr float kLargestTilt = 360.0f;

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

glm::quat Approach(const glm::quat& from, const glm::quat& to, bool smooth, float fraction) {
  const glm::quat target = glm::normalize(to);
  return smooth ? glm::normalize(glm::slerp(from, target, std::clamp(fraction, 0.0f, 1.0f))) : target;
}
}  // namespace

void MouseLook::Init(const Transform& character, const Transform& camera) {
  m_CharacterTargetRot = character.rotation;
  m_CameraTargetRot = camera.rotation;
}

void MouseLook::LookRotation(Transform& character, Transform& camera, const Input& input, float deltaTime) {
  if (!lockCursor) return;
  // A non-finite axis (from a script or a broken device) would poison the targets for good.
  const float yaw = FiniteOrZero(input.GetAxis("Mouse X")) * XSensitivity;
  const float pitch = FiniteOrZero(input.GetAxis("Mouse Y")) * YSensitivity;
  m_CharacterTargetRot = m_CharacterTargetRot * glm::angleAxis(glm::radians(yaw), kUp);
  TiltCameraTarget(-pitch);
  const float fraction = smoothTime * deltaTime;
  character.rotation = Approach(character.rotation, m_CharacterTargetRot, smooth, fraction);
  camera.rotation = Approach(camera.rotation, m_CameraTargetRot, smooth, fraction);
}

void MouseLook::TiltCameraTarget(float degrees) {
  if (!clampVerticalRotation) {
    m_CameraTargetRot = m_CameraTargetRot * glm::angleAxis(glm::radians(degrees), kRight);
    return;
  }
  // In one go, a fast flick past the half turn would be read as a tilt the other way and held at
  // the opposite limit: the view would flip from looking up to looking down.
  const float tilt = std::clamp(degrees, -kLargestTilt, kLargestTilt);
  const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(tilt) / kLargestTiltStep)));
  const glm::quat step = glm::angleAxis(glm::radians(tilt / static_cast<float>(steps)), kRight);
  for (int i = 0; i < steps; ++i) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot * step);
}

glm::quat MouseLook::ClampRotationAroundXAxis(glm::quat q) const {
  float angle = 0.0f;
  if (q.w != 0.0f) {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    angle = 2.0f * glm::degrees(std::atan(q.x));
  } else if (q.x != 0.0f) {
    angle = q.x > 0.0f ? 180.0f : -180.0f;
  }
  q.w = 1.0f;
  angle = std::clamp(angle, MinimumX, MaximumX);
  q.x = std::tan(0.5f * glm::radians(angle));
  return q;
}

void MouseLook::SetCursorLock(bool value) { lockCursor = value; }

}  // namespace vox
