// Non-finite and extreme inputs never crash or hang: they find nothing, and shapes with
// non-finite values collide with nothing while the rest of the world keeps working.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace vox {
namespace {

// Feeds NaN, infinities and values near the float limit to the world's queries and colliders, and
// checks that bad ones yield nothing while sound ones still answer. The tests share a fixture with
// 400 floor voxels, one sphere and one capsule, which is where the count of 402 comes from.
// Queries with bad values are paired with sound ones, so an empty answer cannot come from an empty
// scene.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Extremes : public testing::Test {
 protected:
  Extremes() {
    for (int x = 0; x < 20; ++x) {
      // The voxels fill 0 to 1 in y and the floor 0 to 20 in x and z; the distances expected below
      // rely on these faces.
      for (int z = 0; z < 20; ++z) t.Voxel(x, 0, z);
    }
    t.Sphere({5.0f, 3.0f, 5.0f}, 1.0f);
    t.Capsule({8.0f, 3.0f, 8.0f}, 0.5f, 2.0f);
  }
  PhysicsTestScene t;
};

TEST_F(Extremes, NonFiniteQueriesFindNothing) {
  PhysicsWorld& w = t.World();
  // One unit above the floor's top and just under the sphere, so even short sound queries from
  // here find something.
  const glm::vec3 at(5.0f, 2.0f, 5.0f);
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  // Every query here would find something with the bad value replaced by a sound one.
  struct Case {
    std::string name;
    std::function<bool()> findsSomething;
  };
  std::vector<Case> cases;
  for (float bad : {kNaN, kInf, -kInf}) {
    std::string v = std::to_string(bad);
    glm::vec3 badPoint(bad, 2.0f, 5.0f);
    // Captures the loop's values by copy, because the cases run only after the loop has ended; the
    // world is captured by reference.
    cases.push_back({"ray origin " + v, [=, &w] { return w.Raycast(badPoint, down, 10.0f).has_value(); }});
    cases.push_back({"ray direction " + v, [=, &w] { return w.Raycast(at, {0.0f, bad, 0.0f}, 10.0f).has_value(); }});
    cases.push_back({"ray all " + v, [=, &w] { return !w.RaycastAll(at, {bad, -1.0f, 0.0f}, 10.0f).empty(); }});
    cases.push_back({"sphere cast radius " + v, [=, &w] { return w.SphereCast(at, bad, down, 10.0f).has_value(); }});
    cases.push_back({"sphere cast origin " + v, [=, &w] { return w.SphereCast(badPoint, 0.5f, down, 10.0f).has_value(); }});
    cases.push_back({"overlap sphere centre " + v, [=, &w] { return !w.OverlapSphere(badPoint, 3.0f).empty(); }});
    cases.push_back({"overlap sphere radius " + v, [=, &w] { return !w.OverlapSphere(at, bad).empty(); }});
    cases.push_back({"overlap box centre " + v, [=, &w] { return !w.OverlapBox(badPoint, glm::vec3(3.0f)).empty(); }});
    cases.push_back({"overlap box extent " + v, [=, &w] { return !w.OverlapBox(at, {3.0f, bad, 3.0f}).empty(); }});
    cases.push_back({"check box " + v, [=, &w] { return w.CheckBox(at, {bad, 3.0f, 3.0f}); }});
  }
  // Only NaN and a negative number are bad as a maximum distance; infinity is a valid range and is
  // expected to hit further down.
  cases.push_back({"ray max distance NaN", [&] { return w.Raycast(at, down, kNaN).has_value(); }});
  cases.push_back({"ray negative max distance", [&] { return w.Raycast(at, down, -1.0f).has_value(); }});
  cases.push_back({"ray zero direction", [&] { return w.Raycast(at, glm::vec3(0.0f), 10.0f).has_value(); }});
  cases.push_back({"sphere cast negative radius", [&] { return w.SphereCast(at, -0.5f, down, 10.0f).has_value(); }});
  cases.push_back({"overlap sphere negative radius", [&] { return !w.OverlapSphere(at, -3.0f).empty(); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.findsSomething());
  }
  // The same queries with sound values do find something.
  EXPECT_TRUE(w.Raycast(at, down, 10.0f));
  EXPECT_TRUE(w.Raycast(at, down, kInf));
  EXPECT_TRUE(w.SphereCast(at, 0.5f, down, 10.0f));
  EXPECT_FALSE(w.OverlapSphere(at, 3.0f).empty());
  EXPECT_TRUE(w.CheckBox(at, glm::vec3(3.0f)));
}

TEST_F(Extremes, CollidersWithNonFiniteValuesCollideWithNothing) {
  BoxCollider& badVoxel = t.Voxel(2, 5, 2);
  badVoxel.Object().transform.position.x = kNaN;
  // The voxel was already placed with sound values, so its changed position has to be passed on to
  // the world.
  badVoxel.UpdateStatic();
  SphereCollider& badSphere = t.Sphere({2.5f, 7.0f, 2.5f}, kInf);
  CapsuleCollider& badCapsule = t.Capsule({2.5f, 9.0f, 2.5f}, 0.5f, kNaN);
  BoxCollider& badBox = t.MovingBox({kInf, 11.0f, 2.5f}, glm::vec3(1.0f));
  // Three of the bad shapes are centred on this vertical line and would be hit if their values
  // were sound. The fixture's sphere and capsule stand clear of it.
  auto all = t.World().RaycastAll({2.5f, 20.0f, 2.5f}, {0.0f, -1.0f, 0.0f}, kInf);
  ASSERT_EQ(all.size(), 1u);  // only the floor
  EXPECT_FLOAT_EQ(all[0].distance, 19.0f);
  auto near = t.World().OverlapSphere({2.5f, 8.0f, 2.5f}, 1000.0f);
  // The casts give the braced list one common element type, which the loop needs.
  for (Collider* bad : {static_cast<Collider*>(&badVoxel), static_cast<Collider*>(&badSphere),
                        static_cast<Collider*>(&badCapsule), static_cast<Collider*>(&badBox)}) {
    EXPECT_EQ(std::count(near.begin(), near.end(), bad), 0);
  }
  // The radius of 1000 takes in the whole fixture, so the bad shapes must not hide any sound
  // collider either.
  EXPECT_EQ(near.size(), 402u);
}

TEST_F(Extremes, HugeButFiniteQueriesEndAndAnswer) {
  PhysicsWorld& w = t.World();
  // The square of 1e30 does not fit in a float, so a distance test in squared floats would
  // overflow here.
  EXPECT_EQ(w.OverlapSphere(glm::vec3(0.0f), 1e30f).size(), 402u);
  // The box's corners at 3e38 still fit in a float, but its full width of 6e38 does not.
  EXPECT_EQ(w.OverlapBox(glm::vec3(0.0f), glm::vec3(3e38f)).size(), 402u);
  EXPECT_TRUE(w.OverlapSphere({3e38f, -3e38f, 3e38f}, 5.0f).empty());
  EXPECT_TRUE(w.SphereCast({10.0f, 1e30f, 10.0f}, 1e20f, {0.0f, -1.0f, 0.0f}, kInf));
  EXPECT_FALSE(w.Raycast({3e38f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}, 1e30f, 0));
  // From 3e38 away a double cannot tell the voxels apart; the cast only has to end.
  w.RaycastAll({3e38f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}, kInf);
  auto far = w.Raycast({1e7f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}, kInf);
  ASSERT_TRUE(far);
  // Whole numbers of this size are exact in a float, so the face at x = 20 gives exactly 9999980.
  EXPECT_FLOAT_EQ(far->distance, 1e7f - 20.0f);
  EXPECT_EQ(far->normal, glm::vec3(1.0f, 0.0f, 0.0f));
  // Squared in floats, this length underflows to zero. The floor is 4 units below, so the range of
  // 10 must count in world units, not in multiples of the tiny direction.
  EXPECT_TRUE(w.Raycast({10.5f, 5.0f, 10.5f}, {0.0f, -1e-30f, 0.0f}, 10.0f));  // tiny but not zero
}

}  // namespace
}  // namespace vox
