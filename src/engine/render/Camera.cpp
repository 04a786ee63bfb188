#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace vox {

namespace {
constexpr float kMaxPitch = 89.9f;
}  // namespace

glm::vec3 Camera::Forward() const {
  const float yawRad = glm::radians(yaw);
  const float pitchRad = glm::radians(std::clamp(pitch, -kMaxPitch, kMaxPitch));
  return glm::vec3(std::sin(yawRad) * std::cos(pitchRad), std::sin(pitchRad), std::cos(yawRad) * std::cos(pitchRad));
}

// The world is left-handed: x right, y up, z forward (a player who looks along +z and steps right
// goes toward +x), so the view and projection are the left-handed ones.
glm::mat4 Camera::View() const { return glm::lookAtLH(position, position + Forward(), glm::vec3(0.0f, 1.0f, 0.0f)); }

glm::mat4 Camera::Projection() const {
  return glm::perspectiveLH_NO(glm::radians(verticalFov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(float x, float y, float width, float height) const {
  if (width <= 0.0f || height <= 0.0f) return Ray{position, Forward()};
  // Normalised device coordinates: x right, y up, both -1..1.
  const float ndcX = 2.0f * x / width - 1.0f;
  const float ndcY = 1.0f - 2.0f * y / height;
  const glm::mat4 inverse = glm::inverse(ViewProjection());
  glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return Ray{position, glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint))};
}

std::optional<glm::vec2> Camera::WorldToScreen(const glm::vec3& point, float width, float height) const {
  const glm::vec4 clip = ViewProjection() * glm::vec4(point, 1.0f);
  if (clip.w <= nearPlane) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec2((ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height);
}

}  // namespace vox
