// Overlap queries: the exact boundary against each shape kind, touching neighbours, filters.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace vox {
namespace {

// Exercises the overlap queries of the physics world by building small scenes and comparing the
// colliders returned with the ones expected. Most tests walk a table of cases: a maker or placing
// lambda fills a fresh PhysicsTestScene, the query runs against it, and the result is compared by
// collider address. The distances sit just inside, just outside or exactly on the boundary, so a
// changed comparison or a bounds-only test shows up as a failing case. Shapes must be placed
// before the query, and references to them stay in use only while their scene lives.
bool Contains(const std::vector<Collider*>& found, const Collider* collider) {
  return std::find(found.begin(), found.end(), collider) != found.end();
}

// Unit vector with equal components of about 0.577, so kDiagonal * g lies g from the origin up to
// float rounding. That rounding is why the diagonal cases skip the exact-touch check.
const glm::vec3 kDiagonal = glm::vec3(1.0f) / std::sqrt(3.0f);

// Each maker places a shape whose nearest point lies `gap` from the origin.
struct GapCase {
  // Shown with the gap in the failure trace, since one name is used for several gaps.
  std::string name;
  std::function<Collider&(PhysicsTestScene&, float gap)> make;
  float gap;
  bool found;
};

std::vector<GapCase> GapCases() {
  using Make = std::function<Collider&(PhysicsTestScene&, float)>;
  // The unit box reaches 0.5 back from its centre, so its near face is at x = g. Its y and z spans
  // contain 0, which makes (g, 0, 0) the nearest point.
  Make staticFace = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.StaticBox({g + 0.5f, 0.0f, 0.0f}, glm::vec3(1.0f));
  };
  // Adding half the size to the centre puts the minimum corner at kDiagonal * g, and that corner
  // is the nearest point.
  Make staticCorner = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.StaticBox(kDiagonal * g + glm::vec3(0.5f), glm::vec3(1.0f));
  };
  // Edge 2 means a half extent of 1, so the top face is at y = -g. This goes through MovingBox,
  // not StaticBox, to cover the other way of creating a box.
  Make movingFace = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.MovingBox({0.0f, -(g + 1.0f), 0.0f}, glm::vec3(2.0f));
  };
  Make sphere = [](PhysicsTestScene& t, float g) -> Collider& { return t.Sphere({0.0f, 0.0f, g + 2.0f}, 2.0f); };
  Make sphereDiagonal = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.Sphere(-kDiagonal * (g + 2.0f), 2.0f);
  };
  // The capsule stands along y and its height includes both caps: radius 0.5 and height 3 leave an
  // axis segment from y = -1 to 1. The segment passes the origin at g + 0.5, so the surface is g
  // away.
  Make capsuleSide = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.Capsule({g + 0.5f, 0.0f, 0.0f}, 0.5f, 3.0f);
  };
  // Half the height is 1.5, so the top of the upper cap is at y = -g.
  Make capsuleEnd = [](PhysicsTestScene& t, float g) -> Collider& {
    return t.Capsule({0.0f, -(g + 1.5f), 0.0f}, 0.5f, 3.0f);
  };
  std::vector<GapCase> cases;
  for (auto [name, make, exact] : std::vector<std::tuple<std::string, Make, bool>>{
           {"static box face", staticFace, true},
           {"static box corner", staticCorner, false},
           {"moving box face", movingFace, true},
           {"sphere", sphere, true},
           {"sphere diagonal", sphereDiagonal, false},
           {"capsule side", capsuleSide, true},
           {"capsule end", capsuleEnd, true}}) {
    // The query radius is 10, so a gap of 9.9 reaches 0.1 into the shape and 10.5 misses it by
    // 0.5.
    cases.push_back({name, make, 9.9f, true});
    cases.push_back({name, make, 10.5f, false});
    // Touching exactly is not overlapping; only where the placement is exact in floats.
    if (exact) cases.push_back({name, make, 10.0f, false});
  }
  return cases;
}

TEST(OverlapSphere, FindsShapesByTheirNearestPoint) {
  for (const GapCase& c : GapCases()) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.gap));
    PhysicsTestScene t;
    Collider& shape = c.make(t, c.gap);
    std::vector<Collider*> found = t.World().OverlapSphere(glm::vec3(0.0f), 10.0f);
    EXPECT_EQ(Contains(found, &shape), c.found);
    // With one shape in the scene, the size also catches a collider reported twice.
    EXPECT_EQ(found.size(), c.found ? 1u : 0u);
  }
}

TEST(OverlapBox, UsesExactDistanceToRoundShapesNotTheirBounds) {
  // The query box [-1, 1]^3; every shape's bounding box overlaps it, only some shapes do.
  struct Case {
    std::string name;
    std::function<Collider&(PhysicsTestScene&)> make;
    bool found;
  };
  // For a sphere at (1.7, 1.7, 0) the nearest box point is (1, 1, 0), at sqrt(0.7² + 0.7²) = 0.99,
  // inside radius 1. At 1.75 it is 1.06, outside, though the sphere's bounds still start at 0.75.
  // Both corner capsules have the same segment bottom: 4.0 - (3.2 - 1.7) and 3.9 - (3.0 - 1.6)
  // both give 2.5, so only the radius decides.
  std::vector<Case> cases = {
      {"sphere off an edge, 0.99 away", [](auto& t) -> Collider& { return t.Sphere({1.7f, 1.7f, 0.0f}, 1.0f); }, true},
      {"sphere off an edge, 1.06 away", [](auto& t) -> Collider& { return t.Sphere({1.75f, 1.75f, 0.0f}, 1.0f); },
       false},
      {"capsule beside an edge, 0.99 away",
       [](auto& t) -> Collider& { return t.Capsule({1.7f, 0.0f, 1.7f}, 1.0f, 6.0f); }, true},
      {"capsule beside an edge, 1.06 away",
       [](auto& t) -> Collider& { return t.Capsule({1.75f, 0.0f, 1.75f}, 1.0f, 6.0f); }, false},
      // Segment bottom at (1.5, 2.5, 1.5): 1.658 from the corner (1, 1, 1).
      {"capsule above a corner, radius 1.7",
       [](auto& t) -> Collider& { return t.Capsule({1.5f, 4.0f, 1.5f}, 1.7f, 6.4f); }, true},
      {"capsule above a corner, radius 1.6",
       [](auto& t) -> Collider& { return t.Capsule({1.5f, 3.9f, 1.5f}, 1.6f, 6.0f); }, false},
      {"box sharing a face", [](auto& t) -> Collider& { return t.StaticBox({1.5f, 0.0f, 0.0f}, glm::vec3(1.0f)); },
       false},
      {"box 0.01 deep", [](auto& t) -> Collider& { return t.StaticBox({1.49f, 0.0f, 0.0f}, glm::vec3(1.0f)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    Collider& shape = c.make(t);
    EXPECT_EQ(Contains(t.World().OverlapBox(glm::vec3(0.0f), glm::vec3(1.0f)), &shape), c.found);
    // CheckBox must give the same answer as OverlapBox for the same box.
    EXPECT_EQ(t.World().CheckBox(glm::vec3(0.0f), glm::vec3(1.0f)), c.found);
  }
}

TEST(OverlapBox, ACellQueryFindsItsVoxelButNotTheNeighboursTouchingIt) {
  PhysicsTestScene t;
  BoxCollider& centre = t.Voxel(5, 5, 5);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dz = -1; dz <= 1; ++dz) {
        // The centre is skipped because it already exists; a second voxel there would add a
        // collider to the results.
        if (dx != 0 || dy != 0 || dz != 0) t.Voxel(5 + dx, 5 + dy, 5 + dz);
      }
    }
  }
  glm::vec3 cellCentre(5.5f);
  // The query box equals the cell, so it shares a face, edge or corner with each of the 26
  // neighbours without entering them.
  EXPECT_EQ(t.World().OverlapBox(cellCentre, glm::vec3(0.5f)), std::vector<Collider*>{&centre});
  EXPECT_EQ(t.World().OverlapSphere(cellCentre, 0.5f), std::vector<Collider*>{&centre});
  EXPECT_EQ(t.World().OverlapBox(cellCentre, glm::vec3(0.51f)).size(), 27u);
  // From the cell centre, neighbours across a face are 0.5 away, across an edge 0.707 and across a
  // corner 0.866. Radius 0.51 therefore reaches the centre voxel and six others.
  EXPECT_EQ(t.World().OverlapSphere(cellCentre, 0.51f).size(), 7u);  // faces reached, edges and corners not
}

TEST(CheckBox, ACellIsFreeForAVoxelUnlessSomethingOnTheMaskReachesIntoIt) {
  // The cell of the voxel at integer centre (4, 7, -2), tested with half size 0.49 against the
  // layers 3 (players) and 5 (drops): what reaches more than 0.01 into it counts, the voxels
  // around it (touching it) never do.
  const glm::vec3 cell(4.0f, 7.0f, -2.0f);
  const uint32_t mask = LayerBit(3) | LayerBit(5);
  struct Case {
    std::string name;
    std::function<void(PhysicsTestScene&)> place;
    Triggers triggers;
    bool occupied;
  };
  // The standing player's near side is at 0.7 - 0.3 = 0.4 from the centre, within 0.49. The one
  // next to it is at 0.795 - 0.3 = 0.495, in the cell but short of the query box.
  const std::vector<Case> cases = {
      {"empty, voxels all around", [](auto&) {}, Triggers::Include, false},
      {"player standing half in it", [&](auto& t) { t.Capsule(cell + glm::vec3(0.7f, 0.4f, 0.0f), 0.3f, 1.8f, 3); },
       Triggers::Include, true},
      {"player next to it, 0.005 into the cell",
       [&](auto& t) { t.Capsule(cell + glm::vec3(0.795f, 0.0f, 0.0f), 0.3f, 1.8f, 3); }, Triggers::Include, false},
      {"drop resting in it", [&](auto& t) { t.MovingBox(cell + glm::vec3(0.2f, -0.375f, 0.1f), glm::vec3(0.25f), 5); },
       Triggers::Include, true},
      {"drop on another layer", [&](auto& t) { t.MovingBox(cell, glm::vec3(0.25f), 6); }, Triggers::Include, false},
      {"trigger counted", [&](auto& t) { t.Sphere(cell, 0.2f, 5).isTrigger = true; }, Triggers::Include, true},
      {"trigger left out", [&](auto& t) { t.Sphere(cell, 0.2f, 5).isTrigger = true; }, Triggers::Ignore, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dz = -1; dz <= 1; ++dz) {
        // Being on layer 5, these pass the mask, so only their distance keeps them out: their
        // faces are 0.5 from the centre, 0.01 beyond the query box.
        if (dx != 0 || dz != 0) t.CentredVoxel(4 + dx, 7, -2 + dz, 5);  // neighbours, even on the mask
      }
    }
    t.CentredVoxel(4, 6, -2, 5);  // and the one below
    c.place(t);
    EXPECT_EQ(t.World().CheckBox(cell, glm::vec3(0.49f), mask, c.triggers), c.occupied);
  }
}

TEST(OverlapSphere, APointOnTheFaceBetweenTwoVoxelsIsInExactlyOne) {
  PhysicsTestScene t;
  t.Voxel(0, 0, 0);
  BoxCollider& upper = t.Voxel(1, 0, 0);
  // A zero-size query acts as a point, and a voxel owns its lower face but not its upper one. So x
  // = 1 belongs to the voxel that starts there, and x = 2 below belongs to none.
  EXPECT_EQ(t.World().OverlapSphere({1.0f, 0.5f, 0.5f}, 0.0f), std::vector<Collider*>{&upper});
  EXPECT_EQ(t.World().OverlapBox({1.0f, 0.5f, 0.5f}, glm::vec3(0.0f)), std::vector<Collider*>{&upper});
  EXPECT_TRUE(t.World().OverlapSphere({2.0f, 0.5f, 0.5f}, 0.0f).empty());
}

TEST(Overlap, LayerMaskAndTriggerFilters) {
  // All four shapes overlap both queries used below, so a missing collider can only be due to its
  // layer or trigger flag.
  PhysicsTestScene t;
  SphereCollider& onFive = t.Sphere({0.0f, 0.0f, 0.0f}, 1.0f, 5);
  SphereCollider& trigger = t.Sphere({0.5f, 0.0f, 0.0f}, 1.0f);
  trigger.isTrigger = true;
  SphereCollider& badLayer = t.Sphere({-0.5f, 0.0f, 0.0f}, 1.0f, 40);
  BoxCollider& staticTrigger = t.Voxel(0, 0, 0);
  staticTrigger.isTrigger = true;
  struct Case {
    uint32_t mask;
    Triggers triggers;
    std::vector<Collider*> expected;
  };
  const std::vector<Case> cases = {
      {kAllLayers, Triggers::Include, {&onFive, &trigger, &staticTrigger}},
      {kAllLayers, Triggers::Ignore, {&onFive}},
      {LayerBit(5), Triggers::Include, {&onFive}},
      {~LayerBit(5), Triggers::Include, {&trigger, &staticTrigger}},
      {0, Triggers::Include, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers));
    for (auto found : {t.World().OverlapSphere(glm::vec3(0.2f), 0.5f, c.mask, c.triggers),
                       t.World().OverlapBox(glm::vec3(0.2f), glm::vec3(0.3f), c.mask, c.triggers)}) {
      // The vectors hold pointers, so both sides are sorted by address to compare the contents
      // regardless of the order the query returns.
      std::sort(found.begin(), found.end());
      std::vector<Collider*> expected = c.expected;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(found, expected);
      EXPECT_FALSE(Contains(found, &badLayer));  // layer 40 is outside 0..31: no mask selects it
    }
  }
}

TEST(OverlapCircle2D, FindsNothingBecauseThereAreNo2DColliders) {
  PhysicsTestScene t;
  t.Voxel(0, 0, 0);
  t.Sphere(glm::vec3(0.0f), 3.0f);
  // The circle covers the x and y extent of both 3D shapes, so an empty result shows that they are
  // not projected into 2D.
  EXPECT_TRUE(t.World().OverlapCircle2D({0.5f, 0.5f}, 5.0f).empty());
}

}  // namespace
}  // namespace vox
