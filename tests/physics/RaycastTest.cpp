// Ray casts against voxel fields: nearest hit, entry faces, all hits, filters, distance limits and
// the cost of the grid walk.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace vox {
namespace {



// A 5 x 5 floor at y = 0 with one voxel on top at (2, 1, 2).
class SmallField : public testing::Test {
 protected:
  SmallField() {
    for (int x = 0; x < 5; ++x) {
      for (int z = 0; z < 5; ++z) t.Voxel(x, 0, z);
    }
    top = &t.Voxel(2, 1, 2);
  }
  PhysicsTestScene t;
  BoxCollider* top = nullptr;
};

TEST_F(SmallField, ReportsTheNearestHit) {
  auto onTop = t.World().Raycast({2.5f, 10.0f, 2.5f}, {0.0f, -1.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(onTop);
  EXPECT_EQ(onTop->collider, top);
  EXPECT_FLOAT_EQ(onTop->distance, 8.0f);
  ExpectVec(onTop->point, {2.5f, 2.0f, 2.5f});
  ExpectVec(onTop->normal, {0.0f, 1.0f, 0.0f});

  // An unnormalised direction: the floor voxel (0, 0, 0), entered through its top.
  auto scaled = t.World().Raycast({0.25f, 5.0f, 0.5f}, {0.0f, -8.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->collider->Object().transform.position, glm::vec3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(scaled->distance, 4.0f);

  // From the side at the height of the top voxel: its -x face, 2 away.
  auto side = t.World().Raycast({0.0f, 1.5f, 2.5f}, {1.0f, 0.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->collider, top);
  EXPECT_FLOAT_EQ(side->distance, 2.0f);
  ExpectVec(side->normal, {-1.0f, 0.0f, 0.0f});
}

TEST(Raycast, ReportsTheFaceOfFirstEntry) {
  // One voxel at cell (10, 20, 30): the box [10, 11] x [20, 21] x [30, 31].
  struct Case {
    std::string name;
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 normal;
    glm::vec3 point;
  };
  const std::vector<Case> cases = {
      {"-x face", {8.0f, 20.25f, 30.75f}, {1, 0, 0}, {-1, 0, 0}, {10.0f, 20.25f, 30.75f}},
      {"+x face", {13.0f, 20.5f, 30.5f}, {-1, 0, 0}, {1, 0, 0}, {11.0f, 20.5f, 30.5f}},
      {"-y face", {10.5f, 15.0f, 30.5f}, {0, 1, 0}, {0, -1, 0}, {10.5f, 20.0f, 30.5f}},
      {"+y face", {10.1f, 25.0f, 30.9f}, {0, -1, 0}, {0, 1, 0}, {10.1f, 21.0f, 30.9f}},
      {"-z face", {10.5f, 20.5f, 28.0f}, {0, 0, 1}, {0, 0, -1}, {10.5f, 20.5f, 30.0f}},
      {"+z face", {10.5f, 20.5f, 32.0f}, {0, 0, -1}, {0, 0, 1}, {10.5f, 20.5f, 31.0f}},
      {"slanted onto -x", {8.0f, 21.5f, 30.5f}, {1.0f, -0.5f, 0.0f}, {-1, 0, 0}, {10.0f, 20.5f, 30.5f}},
      {"slanted onto +y", {10.0f, 22.0f, 30.5f}, {1.0f, -2.0f, 0.0f}, {0, 1, 0}, {10.5f, 21.0f, 30.5f}},
      // Entering exactly through an edge or corner: the face the ray is most aligned with, then x, y, z.
      {"edge, equal alignment", {12.0f, 22.0f, 30.5f}, {-1, -1, 0}, {1, 0, 0}, {11.0f, 21.0f, 30.5f}},
      {"edge, steeper in y", {11.5f, 22.0f, 30.5f}, {-1, -2, 0}, {0, 1, 0}, {11.0f, 21.0f, 30.5f}},
      {"corner, equal alignment", {12.0f, 22.0f, 32.0f}, {-1, -1, -1}, {1, 0, 0}, {11.0f, 21.0f, 31.0f}},
      {"corner, steeper in z", {11.5f, 21.5f, 32.0f}, {-1, -1, -2}, {0, 0, 1}, {11.0f, 21.0f, 31.0f}},
  };
  PhysicsTestScene t;
  BoxCollider& voxel = t.Voxel(10, 20, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = t.World().Raycast(c.origin, c.direction, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &voxel);
    ExpectVec(hit->normal, c.normal);
    ExpectVec(hit->point, c.point);
    EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-5f);
    // The cell in front of the face is free: where a voxel placed against this face goes.
    glm::vec3 front = glm::floor(hit->point + hit->normal * 0.5f);
    EXPECT_NE(front, glm::vec3(10, 20, 30));
  }
}

TEST(Raycast, AHitPointLiesExactlyOnTheFacePlane) {
  // Unit voxels at integer centres (faces at centre +- 0.5), hit from many off-grid origins at
  // off-grid points of each face, as a camera ray through the screen centre does: the coordinate of
  // the hit point on the face's axis must equal the face's coordinate exactly, since the game
  // compares the two with ==. Near and far from the origin, where floats are coarser.
  struct Face {
    std::string name;
    int axis;
    float side;  // +1: the + face, entered from the + side
  };
  const std::vector<Face> faces = {{"+x", 0, 1.0f}, {"-x", 0, -1.0f}, {"+y", 1, 1.0f},
                                   {"-y", 1, -1.0f}, {"+z", 2, 1.0f}, {"-z", 2, -1.0f}};
  const std::vector<glm::ivec3> centres = {{3, 10, -7}, {-1234, 63, 4321}};
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> across(-0.45f, 0.45f);
  std::uniform_real_distribution<float> away(0.3f, 6.0f);
  for (glm::ivec3 centreCell : centres) {
    PhysicsTestScene t;
    BoxCollider& voxel = t.CentredVoxel(centreCell.x, centreCell.y, centreCell.z);
    glm::vec3 centre(centreCell);
    for (const Face& face : faces) {
      for (int i = 0; i < 25; ++i) {
        glm::vec3 target = centre + glm::vec3(across(rng), across(rng), across(rng));
        target[face.axis] = centre[face.axis] + 0.5f * face.side;
        glm::vec3 origin = target + glm::vec3(across(rng), across(rng), across(rng)) * 3.0f;
        origin[face.axis] = target[face.axis] + face.side * away(rng);
        SCOPED_TRACE(testing::Message() << face.name << " face of " << centre.x << "," << centre.y << "," << centre.z
                                        << " from " << origin.x << "," << origin.y << "," << origin.z);
        glm::vec3 direction = target - origin;
        auto hit = t.World().Raycast(origin, direction, 100.0f);
        auto all = t.World().RaycastAll(origin, direction, 100.0f);
        ASSERT_TRUE(hit);
        ASSERT_EQ(all.size(), 1u);
        for (const RaycastHit& h : {*hit, all.front()}) {
          EXPECT_EQ(h.collider, &voxel);
          EXPECT_EQ(h.point[face.axis], centre[face.axis] + 0.5f * face.side);
          EXPECT_EQ(h.normal[face.axis], face.side);
        }
      }
    }
  }
}

TEST(Raycast, ARayAlongTheFaceBetweenTwoVoxelsHitsOneOfThem) {
  PhysicsTestScene t;
  t.Voxel(10, 0, 0);
  BoxCollider& plusSide = t.Voxel(11, 0, 0);
  // Straight down exactly on x = 11, the plane both voxels share.
  auto hit = t.World().Raycast({11.0f, 5.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &plusSide);
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  EXPECT_EQ(t.World().RaycastAll({11.0f, 5.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 10.0f).size(), 1u);
}

TEST(RaycastAll, ReportsEveryColliderOnceNearestFirst) {
  PhysicsTestScene t;
  // Along y = z = 0.5 from x = 0: a voxel, a 2x2x2 static box spanning eight cells, a sphere, a
  // capsule, another voxel; placed out of order.
  BoxCollider& far = t.Voxel(14, 0, 0);
  SphereCollider& sphere = t.Sphere({8.0f, 0.5f, 0.5f}, 1.0f);       // entered at x = 7
  BoxCollider& big = t.StaticBox({5.0f, 1.0f, 1.0f}, glm::vec3(2.0f)); // [4, 6]
  BoxCollider& near = t.Voxel(2, 0, 0);
  CapsuleCollider& capsule = t.Capsule({11.0f, 0.5f, 0.5f}, 0.5f, 2.0f);  // entered at x = 10.5
  BoxCollider& behind = t.Voxel(-3, 0, 0);
  auto hits = t.World().RaycastAll({0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 20.0f);
  ASSERT_EQ(hits.size(), 5u);
  const std::vector<std::pair<Collider*, float>> expected = {
      {&near, 2.0f}, {&big, 4.0f}, {&sphere, 7.0f}, {&capsule, 10.5f}, {&far, 14.0f}};
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider, expected[i].first) << "hit " << i;
    EXPECT_NEAR(hits[i].distance, expected[i].second, 1e-5f) << "hit " << i;
  }
  EXPECT_NE(hits[0].collider, &behind);
  EXPECT_EQ(t.World().RaycastAll({0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 7.0f).size(), 3u);
}

// A voxel in front (cell 3) and one behind (cell 6) on the ray from x = 0 along +x.
class FrontAndBehind : public testing::Test {
 protected:
  FrontAndBehind() : behind(t.Voxel(6, 0, 0)) {}
  std::optional<RaycastHit> Cast(uint32_t mask = kAllLayers) {
    return t.World().Raycast({0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 20.0f, mask);
  }
  PhysicsTestScene t;
  BoxCollider& behind;
};

TEST_F(FrontAndBehind, LayerMaskSelectsLayers) {
  t.Voxel(3, 0, 0, 7);
  struct Case {
    uint32_t mask;
    float distance;  // -1: no hit
  };
  for (Case c : {Case{kAllLayers, 3.0f}, Case{LayerBit(7), 3.0f}, Case{~LayerBit(7), 6.0f}, Case{LayerBit(1), -1.0f},
                 Case{0, -1.0f}}) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask);
    auto hit = Cast(c.mask);
    ASSERT_EQ(hit.has_value(), c.distance >= 0.0f);
    if (hit) {
      EXPECT_FLOAT_EQ(hit->distance, c.distance);
    }
  }
}

TEST_F(FrontAndBehind, TriggersAreIgnored) {
  t.Voxel(3, 0, 0).isTrigger = true;
  t.Sphere({2.0f, 0.5f, 0.5f}, 0.5f).isTrigger = true;
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &behind);
  EXPECT_EQ(t.World().RaycastAll({0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 20.0f).size(), 1u);
}

TEST_F(FrontAndBehind, InactiveCollidersAreIgnored) {
  BoxCollider& disabled = t.Voxel(1, 0, 0);
  disabled.SetEnabled(false);
  t.Voxel(2, 0, 0).Object().SetActive(false);
  GameObject& parent = t.scene.CreateObject("parent");
  t.Voxel(3, 0, 0).Object().SetParent(&parent);
  t.Sphere({4.5f, 0.5f, 0.5f}, 0.4f).Object().SetParent(&parent);
  parent.SetActive(false);
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &behind);
}

TEST_F(FrontAndBehind, MaxDistanceLimitsTheRay) {
  struct Case {
    float maxDistance;
    bool hit;
  };
  for (Case c : {Case{5.9f, false}, Case{6.0f, true}, Case{6.1f, true}, Case{kInf, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.maxDistance);
    EXPECT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, c.maxDistance).has_value(), c.hit);
  }
}

TEST_F(FrontAndBehind, ARayStartingInsideAColliderSeesPastIt) {
  t.Voxel(0, 0, 0);
  t.Capsule({0.2f, 0.5f, 0.5f}, 0.5f, 2.0f);
  auto hit = t.World().Raycast({0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &behind);
  EXPECT_FLOAT_EQ(hit->distance, 5.5f);

  // From inside the bottom end of a tall capsule, up along its axis: not into its top end.
  t.Capsule({6.5f, 5.0f, 0.5f}, 0.5f, 6.0f);  // from y = 2 to 8
  BoxCollider& above = t.Voxel(6, 12, 0);
  auto up = t.World().Raycast({6.5f, 2.2f, 0.5f}, {0.0f, 1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->collider, &above);
  auto sweptUp = t.World().SphereCast({6.5f, 2.5f, 0.5f}, 0.2f, {0.0f, 1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(sweptUp);
  EXPECT_EQ(sweptUp->collider, &above);
}

TEST_F(FrontAndBehind, MovingShapesAreFoundAtTheirNewPlace) {
  SphereCollider& ball = t.Sphere({30.0f, 0.5f, 0.5f}, 0.5f);
  EXPECT_EQ(Cast()->collider, &behind);
  ball.Object().transform.position = {2.0f, 0.5f, 0.5f};
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ball);
  EXPECT_FLOAT_EQ(hit->distance, 1.5f);
  EXPECT_EQ(t.World().OverlapSphere({2.0f, 0.5f, 0.5f}, 0.1f), std::vector<Collider*>{&ball});
}

TEST_F(FrontAndBehind, EqualDistancesGoToTheColliderMadeFirst) {
  SphereCollider& first = t.Sphere({3.5f, 0.5f, 0.5f}, 0.5f);  // entered at x = 3
  BoxCollider& second = t.Voxel(3, 0, 0);                        // entered at x = 3
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &first);
  auto all = t.World().RaycastAll({0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 20.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, &first);
  EXPECT_EQ(all[1].collider, &second);
}

// The same the other way round, a voxel made before a moving shape: the ray must look into the
// voxel's cell although the moving shape's hit ends the walk right where that cell begins.
TEST_F(FrontAndBehind, EqualDistancesGoToTheColliderMadeFirstAlsoWhenItIsInTheGrid) {
  t.Voxel(0, 5, 0);  // the grid's content starts at x = 0, and so does the walk
  BoxCollider& first = t.Voxel(3, 0, 0);                                   // entered at x = 3
  BoxCollider& second = t.MovingBox({3.5f, 0.5f, 0.5f}, glm::vec3(1.0f));  // the same box
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &first);
  EXPECT_FLOAT_EQ(hit->distance, 3.0f);
  EXPECT_NE(hit->collider, &second);
}

// A 100 x 100 floor at y = 0 with one post at (99, 1, 50): rays over the floor.
class LongFloor : public testing::Test {
 protected:
  LongFloor() {
    for (int x = 0; x < 100; ++x) {
      for (int z = 0; z < 100; ++z) t.Voxel(x, 0, z);
    }
    post = &t.Voxel(99, 1, 50);
  }
  PhysicsTestScene t;
  BoxCollider* post = nullptr;
};

TEST_F(LongFloor, ARayVisitsOnlyTheCellsItCrosses) {
  auto hit = t.World().Raycast({0.5f, 1.5f, 50.5f}, {1.0f, 0.0f, 0.0f}, 1000.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, post);
  EXPECT_FLOAT_EQ(hit->distance, 98.5f);
  EXPECT_EQ(t.World().LastQueryStats().cellsVisited, 100u);  // x = 0..99, then it stops
  EXPECT_FALSE(t.World().LastQueryStats().scannedAll);

  // Diagonal, ending at (90.5, 1.5, 45.5) without a hit: 1 + 90 x-crossings + 45 z-crossings.
  glm::vec3 from(0.5f, 1.5f, 0.5f);
  glm::vec3 to(90.5f, 1.5f, 45.5f);
  EXPECT_FALSE(t.World().Raycast(from, to - from, glm::length(to - from)));
  EXPECT_EQ(t.World().LastQueryStats().cellsVisited, 136u);
  EXPECT_EQ(t.World().LastQueryStats().shapesTested, 0u);  // the cells above the floor are empty
}

TEST_F(LongFloor, ARayDownStopsAtTheFirstCellWithAHit) {
  auto hit = t.World().Raycast({40.5f, 50.0f, 60.5f}, {0.0f, -1.0f, 0.0f}, kInf);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 49.0f);
  // Clipped to the cells that hold anything (y = 0..1): two cells.
  EXPECT_EQ(t.World().LastQueryStats().cellsVisited, 2u);
}

TEST_F(LongFloor, AnEndlessRayCostsOnlyTheCrossingOfTheWorld) {
  EXPECT_FALSE(t.World().Raycast({-1e6f, 1.5f, 10.5f}, {1.0f, 0.0f, 0.0f}, kInf, ~LayerBit(0)));
  EXPECT_LE(t.World().LastQueryStats().cellsVisited, 100u);
  EXPECT_FALSE(t.World().Raycast({50.0f, 1.5f, 50.0f}, {0.0f, 1.0f, 0.0f}, kInf));
  EXPECT_LE(t.World().LastQueryStats().cellsVisited, 2u);
  // Pointing away from everything: no cell at all.
  EXPECT_FALSE(t.World().Raycast({500.0f, 0.5f, 50.0f}, {1.0f, 0.0f, 0.0f}, kInf));
  EXPECT_EQ(t.World().LastQueryStats().cellsVisited, 0u);
}

}  // namespace
}  // namespace vox
