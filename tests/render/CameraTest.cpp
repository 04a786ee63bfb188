// The camera: where it looks, the ray through a pixel, and culling against its view volume.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

namespace vox {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f) << what << ": " << actual.x << ", " << actual.y << ", "
                                                             << actual.z;
}

TEST(CameraTest, YawAndPitchTurnTheViewAsThePlayersLookDoes) {
  struct Row {
    float yaw, pitch;
    glm::vec3 forward;
  };
  const Row rows[] = {{0.0f, 0.0f, {0.0f, 0.0f, 1.0f}},
                      {90.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
                      {180.0f, 0.0f, {0.0f, 0.0f, -1.0f}},
                      {0.0f, 45.0f, {0.0f, 0.70710678f, 0.70710678f}}};
  for (const Row& row : rows) {
    Camera camera;
    camera.yaw = row.yaw;
    camera.pitch = row.pitch;
    ExpectNear(camera.Forward(), row.forward, "forward");
    // The view matrix maps the forward direction onto +z of the (left-handed) eye space.
    ExpectNear(glm::vec3(camera.View() * glm::vec4(camera.Forward(), 0.0f)), glm::vec3(0.0f, 0.0f, 1.0f), "eye space");
  }
}

TEST(CameraTest, ScreenPointToRayGoesThroughThePixel) {
  Camera camera;
  camera.position = glm::vec3(1.0f, 2.0f, 3.0f);
  camera.yaw = 30.0f;
  camera.pitch = -10.0f;
  camera.verticalFov = 90.0f;
  camera.aspect = 2.0f;
  const Ray centre = camera.ScreenPointToRay(400.0f, 200.0f, 800.0f, 400.0f);
  ExpectNear(centre.origin, camera.position, "origin");
  ExpectNear(centre.direction, camera.Forward(), "centre");
  // With a 90 degree vertical view the top edge is 45 degrees above the centre.
  const Ray top = camera.ScreenPointToRay(400.0f, 0.0f, 800.0f, 400.0f);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, centre.direction))), 45.0f, 1e-3f);
  EXPECT_GT(top.direction.y, centre.direction.y);
  // A point pushed along a pixel's ray projects back onto that pixel.
  const Ray corner = camera.ScreenPointToRay(100.0f, 300.0f, 800.0f, 400.0f);
  const glm::vec4 clip = camera.ViewProjection() * glm::vec4(corner.origin + 5.0f * corner.direction, 1.0f);
  EXPECT_NEAR((clip.x / clip.w + 1.0f) * 400.0f, 100.0f, 1e-2f);
  EXPECT_NEAR((1.0f - clip.y / clip.w) * 200.0f, 300.0f, 1e-2f);
}

// The world is left-handed: what lies to the right of a player's look (where a step right goes:
// the look turned by +90 degrees) shows on the right of the screen, and nothing behind shows.
TEST(CameraTest, TheRightOfTheLookIsTheRightOfTheScreen) {
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    Camera camera;
    camera.position = glm::vec3(4.0f, 10.0f, -2.0f);
    camera.yaw = yaw;
    const glm::vec3 right(std::cos(glm::radians(yaw)), 0.0f, -std::sin(glm::radians(yaw)));
    const glm::vec3 ahead = camera.position + 5.0f * camera.Forward();
    const std::optional<glm::vec2> onRight = camera.WorldToScreen(ahead + right, 800.0f, 400.0f);
    const std::optional<glm::vec2> above = camera.WorldToScreen(ahead + glm::vec3(0.0f, 1.0f, 0.0f), 800.0f, 400.0f);
    ASSERT_TRUE(onRight.has_value() && above.has_value());
    EXPECT_GT(onRight->x, 450.0f);
    EXPECT_NEAR(onRight->y, 200.0f, 1e-2f);
    EXPECT_LT(above->y, 150.0f);
    EXPECT_FALSE(camera.WorldToScreen(camera.position - camera.Forward(), 800.0f, 400.0f).has_value());
  }
}

TEST(CameraTest, TheFrustumKeepsBoxesInViewAndDropsThoseBehindOrBeyond) {
  Camera camera;  // at the origin, looking along +z
  camera.farPlane = 50.0f;
  const Frustum frustum = camera.ViewFrustum();
  struct Row {
    glm::vec3 min, max;
    bool visible;
  };
  const Row rows[] = {
      {{-1, -1, 5}, {1, 1, 7}, true},      // straight ahead
      {{-1, -1, -7}, {1, 1, -5}, false},   // behind
      {{-1, -1, 60}, {1, 1, 70}, false},   // past the far plane
      {{40, -1, 5}, {42, 1, 7}, false},    // far off to the side
      {{-10, -10, -10}, {10, 10, 10}, true},  // around the camera
  };
  for (const Row& row : rows) EXPECT_EQ(frustum.IntersectsBox(row.min, row.max), row.visible) << row.min.z;
}

}  // namespace
}  // namespace vox
