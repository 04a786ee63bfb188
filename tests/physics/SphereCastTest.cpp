// Sphere casts: contact with box faces, edges and corners, spheres and capsules; start overlap;
// reach beyond the cells the centre crosses.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace vox {
namespace {


TEST(SphereCast, ContactPointNormalAndDistance) {
  struct Case {
    std::string name;
    glm::vec3 origin;
    float radius;
    glm::vec3 direction;
    float distance;
    glm::vec3 point;
    glm::vec3 normal;
  };
  const float root3 = std::sqrt(3.0f);
  // Against the voxel [0, 1]^3.
  const std::vector<Case> cases = {
      {"onto the top face", {0.5f, 5.0f, 0.5f}, 0.5f, {0, -1, 0}, 3.5f, {0.5f, 1.0f, 0.5f}, {0, 1, 0}},
      {"onto the top face near its rim", {0.95f, 5.0f, 0.05f}, 0.5f, {0, -1, 0}, 3.5f, {0.95f, 1.0f, 0.05f}, {0, 1, 0}},
      // Centre at height 1.3 meets the top edge x = 0 when x = -0.4.
      {"onto the top edge", {-3.0f, 1.3f, 0.5f}, 0.5f, {1, 0, 0}, 2.6f, {0.0f, 1.0f, 0.5f}, {-0.8f, 0.6f, 0.0f}},
      {"onto a corner", {-2.0f, -2.0f, -2.0f}, 0.5f, {1, 1, 1}, 2.0f * root3 - 0.5f, {0, 0, 0},
       glm::vec3(-1.0f) / root3},
      {"radius 0 is a ray", {-3.0f, 0.5f, 0.5f}, 0.0f, {1, 0, 0}, 3.0f, {0.0f, 0.5f, 0.5f}, {-1, 0, 0}},
  };
  PhysicsTestScene t;
  BoxCollider& voxel = t.Voxel(0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = t.World().SphereCast(c.origin, c.radius, c.direction, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &voxel);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    ExpectVec(hit->point, c.point, 1e-4f);
    ExpectVec(hit->normal, c.normal, 1e-4f);
  }
  // Passing 0.51 above the top face: clear of the box.
  EXPECT_FALSE(t.World().SphereCast({-3.0f, 1.51f, 0.5f}, 0.5f, {1, 0, 0}, 20.0f));
  // Along x + y = -0.75, 0.53 from the vertical edge at x = y = 0: through the corner of the box
  // grown by the radius, yet clear of the rounded edge.
  EXPECT_FALSE(t.World().SphereCast({-3.0f, 2.25f, 0.5f}, 0.5f, {1, -1, 0}, 20.0f));
  EXPECT_TRUE(t.World().SphereCast({-3.0f, 2.35f, 0.5f}, 0.5f, {1, -1, 0}, 20.0f));  // 0.46 from it
}

TEST(SphereCast, AgainstSpheresAndCapsules) {
  PhysicsTestScene t;
  SphereCollider& sphere = t.Sphere({10.0f, 0.0f, 0.0f}, 1.0f);
  CapsuleCollider& capsule = t.Capsule({0.0f, 0.0f, 10.0f}, 0.5f, 3.0f);  // segment y in [-1, 1]
  auto onSphere = t.World().SphereCast(glm::vec3(0.0f), 0.5f, {1, 0, 0}, 20.0f);
  ASSERT_TRUE(onSphere);
  EXPECT_EQ(onSphere->collider, &sphere);
  EXPECT_NEAR(onSphere->distance, 8.5f, 1e-5f);
  ExpectVec(onSphere->point, {9.0f, 0.0f, 0.0f}, 1e-4f);
  ExpectVec(onSphere->normal, {-1.0f, 0.0f, 0.0f}, 1e-4f);

  auto onSide = t.World().SphereCast({0.0f, 0.5f, 0.0f}, 0.25f, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(onSide);
  EXPECT_EQ(onSide->collider, &capsule);
  EXPECT_NEAR(onSide->distance, 9.25f, 1e-5f);
  ExpectVec(onSide->point, {0.0f, 0.5f, 9.5f}, 1e-4f);
  ExpectVec(onSide->normal, {0.0f, 0.0f, -1.0f}, 1e-4f);

  auto onTop = t.World().SphereCast({0.0f, 5.0f, 10.0f}, 0.5f, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(onTop);
  EXPECT_EQ(onTop->collider, &capsule);
  EXPECT_NEAR(onTop->distance, 3.0f, 1e-5f);
  ExpectVec(onTop->point, {0.0f, 1.5f, 10.0f}, 1e-4f);
  ExpectVec(onTop->normal, {0.0f, 1.0f, 0.0f}, 1e-4f);
}

TEST(SphereCast, IgnoresWhatItOverlapsAtTheStartAndWhatItOnlyTouches) {
  PhysicsTestScene t;
  t.Sphere({0.0f, 0.0f, 0.0f}, 1.0f);
  SphereCollider& beyond = t.Sphere({6.0f, 0.0f, 0.0f}, 1.0f);
  auto hit = t.World().SphereCast({0.5f, 0.0f, 0.0f}, 0.5f, {1, 0, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &beyond);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);

  // Resting exactly on a floor and sliding along it: touching, never entering.
  PhysicsTestScene floor;
  for (int x = 0; x < 10; ++x) floor.Voxel(x, 0, 0);
  EXPECT_FALSE(floor.World().SphereCast({0.5f, 1.5f, 0.5f}, 0.5f, {1, 0, 0}, 20.0f));
  auto down = floor.World().SphereCast({0.5f, 1.5f, 0.5f}, 0.5f, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(down);
  EXPECT_FLOAT_EQ(down->distance, 0.0f);
}

TEST(SphereCast, ReachesBoxesSeveralCellsBesideItsPath) {
  struct Case {
    float offset;  // of the path beside the voxel's side
    bool hit;
  };
  for (Case c : {Case{1.65f, true}, Case{1.75f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.offset);
    PhysicsTestScene t;
    BoxCollider& voxel = t.Voxel(10, 0, 0);
    t.Voxel(-20, -20, -20);  // widens the grid's content so the path is not clipped away
    t.Voxel(30, 20, 20);
    // Along x at z beyond the voxel's side z = 1, radius 1.7.
    auto hit = t.World().SphereCast({0.0f, 0.5f, 1.0f + c.offset}, 1.7f, {1, 0, 0}, 30.0f);
    EXPECT_EQ(hit.has_value(), c.hit);
    if (hit) {
      EXPECT_EQ(hit->collider, &voxel);
    }
    EXPECT_FALSE(t.World().LastQueryStats().scannedAll);
  }
}

}  // namespace
}  // namespace vox
