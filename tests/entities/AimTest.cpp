// The aim of the hit and place actions: the ray from the camera through the middle of the screen
// (the crosshair) is the player's look ray, and a placement aimed along it at a face of a voxel
// goes to the cell beside that face.
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "engine/net/NetworkIdentity.h"
#include "engine/render/Camera.h"
#include "game/entities/Player.h"
#include "game/world/VoxelFaces.h"
#include "physics/PhysicsTestScene.h"

namespace vox {
namespace {

class AimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& object = world_.scene.CreateObject("Alice");
    object.AddComponent<NetworkIdentity>();
    // The player's own body is on the ray's way out of the eye; the aim leaves it out.
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = glm::vec3(0.0f, 0.9f, 0.0f);
    player_ = &object.AddComponent<Player>();
    player_->eyeHeight = 1.6f;
  }

  // Puts the eye at `eye` and turns the look toward `point`.
  void LookFromAt(glm::vec3 eye, glm::vec3 point) {
    player_->Object().transform.position = eye - glm::vec3(0.0f, player_->eyeHeight, 0.0f);
    const glm::vec3 d = point - eye;
    player_->yaw = glm::degrees(std::atan2(d.x, d.z));
    player_->pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
  }

  // The camera as the world view sets it for the player each frame.
  Camera CameraOf(float aspect) const {
    Camera camera;
    camera.position = player_->EyePosition();
    camera.yaw = player_->yaw;
    camera.pitch = player_->pitch;
    camera.aspect = aspect;
    return camera;
  }

  PhysicsTestScene world_;
  Player* player_ = nullptr;
};

TEST_F(AimTest, TheRayThroughTheMiddleOfTheScreenIsTheLookRay) {
  struct Row {
    float yaw, pitch;
    int width, height;
  };
  const Row rows[] = {{0.0f, 0.0f, 1280, 720},    {90.0f, 0.0f, 480, 320},     {-135.0f, 30.0f, 401, 257},
                      {200.0f, -60.0f, 1280, 720}, {45.0f, -85.0f, 640, 1136}, {-10.0f, 85.0f, 800, 600}};
  player_->Object().transform.position = glm::vec3(3.25f, 27.5f, -8.75f);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "yaw " << row.yaw << " pitch " << row.pitch);
    player_->yaw = row.yaw;
    player_->pitch = row.pitch;
    const Camera camera = CameraOf(static_cast<float>(row.width) / static_cast<float>(row.height));
    const Ray ray = camera.ScreenPointToRay(row.width / 2.0f, row.height / 2.0f, static_cast<float>(row.width),
                                            static_cast<float>(row.height));
    ExpectVec(ray.origin, player_->EyePosition(), 1e-4f);
    ExpectVec(ray.direction, player_->LookDirection(), 1e-4f);
  }
}

TEST_F(AimTest, APlacementAimedAtAFaceGoesToTheCellBesideIt) {
  // A voxel as the game places them: the object at the whole-numbered centre of its cell.
  const CellKey voxel{3, 5, -2};
  BoxCollider& box = world_.CentredVoxel(voxel.x, voxel.y, voxel.z);
  const glm::vec3 centre(3.0f, 5.0f, -2.0f);
  struct Row {
    const char* face;
    glm::vec3 normal;
    glm::vec3 aimed;  // the point of the face aimed at, from the face's middle
    CellKey placed;
  };
  const Row rows[] = {
      {"top", {0, 1, 0}, {0.2f, 0.5f, -0.3f}, {3, 6, -2}},     {"bottom", {0, -1, 0}, {-0.4f, -0.5f, 0.1f}, {3, 4, -2}},
      {"+z", {0, 0, 1}, {0.3f, 0.25f, 0.5f}, {3, 5, -1}},      {"-z", {0, 0, -1}, {-0.1f, -0.3f, -0.5f}, {3, 5, -3}},
      {"+x", {1, 0, 0}, {0.5f, 0.1f, 0.45f}, {4, 5, -2}},      {"-x", {-1, 0, 0}, {-0.5f, 0.4f, -0.2f}, {2, 5, -2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    // From in front of the face and a little aside, so the ray comes in at a slant.
    const glm::vec3 target = centre + row.aimed;
    const glm::vec3 aside = glm::vec3(0.7f, 0.6f, 0.5f) - row.normal * glm::dot(glm::vec3(0.7f, 0.6f, 0.5f), row.normal);
    LookFromAt(target + row.normal * 2.0f + aside, target);

    // The crosshair's ray and the player's own cast find the same point of the face.
    const Camera camera = CameraOf(16.0f / 9.0f);
    const Ray centreRay = camera.ScreenPointToRay(640.0f, 360.0f, 1280.0f, 720.0f);
    const std::optional<RaycastHit> seen = world_.World().Raycast(centreRay.origin, centreRay.direction, 5.0f);
    const std::optional<RaycastHit> hit = player_->RaycastForwardWithoutSelf(5.0f);
    ASSERT_TRUE(hit.has_value());
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(hit->collider, &box);
    EXPECT_EQ(seen->collider, &box);
    ExpectVec(hit->point, target, 1e-4f);
    ExpectVec(seen->point, hit->point, 1e-4f);
    EXPECT_EQ(PlacementCell(voxel, hit->point), std::optional<CellKey>(row.placed));
  }
}

}  // namespace
}  // namespace vox
