#pragma once
// A perspective camera on the left-handed world (x right, y up, z forward): where it is, where it
// looks (yaw around +y, 0 looking along +z and 90 along +x, to the right; pitch up positive, both
// in degrees), its vertical field of view, clip planes and aspect. Everything it
// answers is computed from those fields on each call, so a caller just sets them every frame.
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Frustum.h"

namespace vox {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera {
 public:
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float pitch = 0.0f;             // kept within +-89.9 by the matrices, so "up" stays defined
  float verticalFov = 70.0f;      // degrees
  float nearPlane = 0.05f;
  float farPlane = 200.0f;
  float aspect = 16.0f / 9.0f;    // width / height

  // The unit direction the camera looks in.
  glm::vec3 Forward() const;
  glm::mat4 View() const;
  glm::mat4 Projection() const;
  glm::mat4 ViewProjection() const { return Projection() * View(); }

  // The ray from the camera through the pixel (x, y) of a viewport of width x height pixels, with
  // (0, 0) at its top-left corner; the centre of the viewport gives Forward(). A viewport of no
  // size gives the forward ray.
  Ray ScreenPointToRay(float x, float y, float width, float height) const;

  // Where a point of the world falls in a viewport of width x height pixels ((0, 0) top-left),
  // the inverse of ScreenPointToRay; nullopt for a point behind the camera or on its near plane.
  // A point off the sides still gets its (outside) place.
  std::optional<glm::vec2> WorldToScreen(const glm::vec3& point, float width, float height) const;

  // The six planes of the view volume, for culling.
  Frustum ViewFrustum() const { return Frustum::FromMatrix(ViewProjection()); }
};

}  // namespace vox
