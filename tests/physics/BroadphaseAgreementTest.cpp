// The world's answers equal those of testing every collider exactly, over many random queries in a
// random field: the grid walk, its margin for sphere casts, its early stop and the cell
// enumeration of overlaps miss nothing and report nothing twice, with the grid's cells on whole
// coordinates and shifted by half a cell (the game's voxels are centred on whole coordinates).
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/NarrowPhase.h"

namespace vox {
namespace {

class RandomField : public testing::TestWithParam<double> {
 protected:
  RandomField() : rng(12345) {
    EXPECT_TRUE(t.World().SetCellShift(GetParam()));
    std::uniform_int_distribution<int> cell(0, 11);
    // Voxels both ways: filling whole-number cells and centred on whole coordinates.
    for (int i = 0; i < 350; ++i) {
      const int x = cell(rng), y = cell(rng), z = cell(rng);
      colliders.push_back(i % 2 == 0 ? &t.Voxel(x, y, z, i % 3) : &t.CentredVoxel(x, y, z, i % 3));
    }
    for (int i = 0; i < 6; ++i) colliders.push_back(&t.StaticBox(Point(), glm::vec3(Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f))));
    for (int i = 0; i < 4; ++i) colliders.push_back(&t.Sphere(Point(), Uniform(0.2f, 1.5f)));
    for (int i = 0; i < 4; ++i) colliders.push_back(&t.Capsule(Point(), Uniform(0.2f, 0.8f), Uniform(0.5f, 3.0f), 1));
    for (int i = 0; i < 3; ++i) colliders.push_back(&t.MovingBox(Point(), glm::vec3(Uniform(0.5f, 2.0f))));
    colliders[7]->isTrigger = true;
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  glm::vec3 Point() { return {Uniform(-3.0f, 15.0f), Uniform(-3.0f, 15.0f), Uniform(-3.0f, 15.0f)}; }
  glm::vec3 Direction() {
    glm::vec3 d;
    do d = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
    while (glm::length(d) < 0.1f);
    return d;
  }

  bool Selected(const Collider& c, uint32_t mask) const { return (LayerBit(c.Layer()) & mask) != 0; }

  // Every collider's exact sweep, nearest first (ties by creation), as the world should report.
  std::vector<std::pair<Collider*, double>> ReferenceSweep(glm::vec3 origin, glm::vec3 direction, float radius,
                                                           float maxDistance, uint32_t mask) const {
    std::vector<std::pair<Collider*, double>> hits;
    glm::dvec3 d = glm::dvec3(direction) / glm::length(glm::dvec3(direction));  // as the world does
    for (Collider* c : colliders) {
      if (c->isTrigger || !Selected(*c, mask)) continue;
      if (auto hit = SweepSphere(c->Shape(), glm::dvec3(origin), d, radius, maxDistance)) {
        hits.emplace_back(c, hit->distance);
      }
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second < b.second : a.first->Id() < b.first->Id();
    });
    return hits;
  }

  PhysicsTestScene t;
  std::mt19937 rng;
  std::vector<Collider*> colliders;
};

TEST_P(RandomField, CastsAgreeWithTestingEveryCollider) {
  int walked = 0;
  int hitCount = 0;
  for (int i = 0; i < 3000; ++i) {
    glm::vec3 origin = Point();
    glm::vec3 direction = Direction();
    float radius = std::array<float, 4>{0.0f, 0.0f, 0.3f, 1.2f}[i % 4];
    float maxDistance = Uniform(0.5f, 30.0f);
    uint32_t mask = i % 5 == 0 ? ~LayerBit(1) : kAllLayers;
    SCOPED_TRACE(testing::Message() << "query " << i);
    auto expected = ReferenceSweep(origin, direction, radius, maxDistance, mask);
    auto nearest = radius == 0.0f ? t.World().Raycast(origin, direction, maxDistance, mask)
                                  : t.World().SphereCast(origin, radius, direction, maxDistance, mask);
    if (!t.World().LastQueryStats().scannedAll) ++walked;
    ASSERT_EQ(nearest.has_value(), !expected.empty());
    if (nearest) {
      ++hitCount;
      EXPECT_EQ(nearest->collider, expected.front().first);
      EXPECT_FLOAT_EQ(nearest->distance, static_cast<float>(expected.front().second));
    }
    if (radius == 0.0f) {
      auto all = t.World().RaycastAll(origin, direction, maxDistance, mask);
      ASSERT_EQ(all.size(), expected.size());
      for (size_t h = 0; h < all.size(); ++h) EXPECT_EQ(all[h].collider, expected[h].first);
    }
  }
  EXPECT_GT(walked, 2500);    // the grid walk answered, not the scan of every static
  EXPECT_GT(hitCount, 1000);  // and the queries were not mostly empty
}

TEST_P(RandomField, OverlapsAgreeWithTestingEveryCollider) {
  for (int i = 0; i < 2000; ++i) {
    glm::vec3 centre = Point();
    float radius = Uniform(0.0f, 3.0f);
    glm::vec3 half(Uniform(0.0f, 2.0f), Uniform(0.0f, 2.0f), Uniform(0.0f, 2.0f));
    if (i % 7 == 0) centre = glm::floor(centre);  // on the corners and faces of either grid's cells
    if (i % 7 == 1) centre = glm::floor(centre) + glm::vec3(0.5f);
    SCOPED_TRACE(testing::Message() << "query " << i);
    std::vector<Collider*> sphereExpected;
    std::vector<Collider*> movingExpected;
    std::vector<Collider*> boxExpected;
    for (Collider* c : colliders) {
      if (SphereOverlaps(c->Shape(), glm::dvec3(centre), radius)) {
        sphereExpected.push_back(c);
        if (!c->IsStatic()) movingExpected.push_back(c);
      }
      if (BoxOverlaps(c->Shape(), glm::dvec3(centre - half), glm::dvec3(centre + half))) boxExpected.push_back(c);
    }
    auto sphere = t.World().OverlapSphere(centre, radius);
    auto moving = t.World().OverlapSphereMoving(centre, radius);
    auto box = t.World().OverlapBox(centre, half);
    for (auto* list : {&sphereExpected, &movingExpected, &boxExpected, &sphere, &moving, &box}) {
      std::sort(list->begin(), list->end());
    }
    EXPECT_EQ(sphere, sphereExpected);
    EXPECT_EQ(moving, movingExpected);
    EXPECT_EQ(box, boxExpected);
    EXPECT_EQ(t.World().CheckBox(centre, half), !boxExpected.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(CellShift, RandomField, testing::Values(0.0, 0.5));

}  // namespace
}  // namespace vox
