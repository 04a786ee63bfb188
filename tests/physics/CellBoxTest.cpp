// Static boxes that are exactly one grid cell (the voxels) keep no shape of their own: the grid
// makes it from the cell. Such a box shares its cell with other shapes, leaves it, moves and is
// registered again; every query must answer as if each collider were tested where it was
// registered. Run with the grid's cells on whole coordinates and shifted by half a cell, each
// with the voxel form that is one cell there.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/NarrowPhase.h"

namespace vox {
namespace {

bool Contains(const std::vector<Collider*>& found, const Collider* collider) {
  return std::find(found.begin(), found.end(), collider) != found.end();
}

class CellBoxes : public testing::TestWithParam<double> {
 protected:
  CellBoxes() { EXPECT_TRUE(t.World().SetCellShift(GetParam())); }

  // An empty scene again, its new world with the shift.
  void Restart() {
    t.scene.Clear();
    EXPECT_TRUE(t.World().SetCellShift(GetParam()));
  }

  // A unit box that is exactly the cell of the current shift whose low corner is `cell` shifted.
  BoxCollider& CellVoxel(int x, int y, int z, int layer = 0) {
    return GetParam() == 0.0 ? t.Voxel(x, y, z, layer) : t.CentredVoxel(x, y, z, layer);
  }
  // The low corner of that cell in world space.
  glm::vec3 Corner(int x, int y, int z) const { return glm::vec3(x, y, z) - static_cast<float>(GetParam()); }

  PhysicsTestScene t;
};

// A cell listing two cell boxes and a larger box, made in each order and emptied in each order:
// what is left is found, what went is not.
TEST_P(CellBoxes, ACellSharedWithOtherShapesKeepsTheRestThroughEachErase) {
  const std::vector<std::array<int, 3>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& made : orders) {
    for (const auto& erased : orders) {
      SCOPED_TRACE(testing::Message() << "made " << made[0] << made[1] << made[2] << ", erased " << erased[0]
                                      << erased[1] << erased[2]);
      Restart();
      const glm::vec3 corner = Corner(2, 0, 0);
      BoxCollider& behind = CellVoxel(6, 0, 0);  // keeps the grid from emptying
      std::array<Collider*, 3> shapes{};
      for (int which : made) {
        shapes[which] = which < 2 ? &CellVoxel(2, 0, 0)
                                  : &t.StaticBox(corner + glm::vec3(0.5f), glm::vec3(1.5f, 0.5f, 0.5f));
      }
      std::vector<Collider*> live(shapes.begin(), shapes.end());
      for (size_t step = 0; step <= erased.size(); ++step) {
        if (step > 0) {
          Collider* gone = shapes[erased[step - 1]];
          live.erase(std::find(live.begin(), live.end(), gone));
          t.scene.Destroy(gone->Object());
          t.scene.RunFrame(0.0);
        }
        PhysicsWorld& world = t.World();
        EXPECT_EQ(world.GridColliderCount(), live.size() + 1);
        EXPECT_EQ(world.CellBoxCount(), live.size() + 1 - (Contains(live, shapes[2]) ? 1 : 0));
        auto box = world.OverlapBox(corner + glm::vec3(0.5f), glm::vec3(0.2f));
        std::sort(box.begin(), box.end());
        std::vector<Collider*> expected = live;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(box, expected);
        EXPECT_EQ(world.CheckBox(corner + glm::vec3(0.5f), glm::vec3(0.2f)), !live.empty());
        // Along x: the larger box first (it starts a quarter before the cell), then the two cell
        // boxes at the same distance, the first made first, then the one behind.
        std::vector<Collider*> along;
        if (Contains(live, shapes[2])) along.push_back(shapes[2]);
        for (int which : made) {
          if (which < 2 && Contains(live, shapes[which])) along.push_back(shapes[which]);
        }
        along.push_back(&behind);
        std::vector<Collider*> hits;
        for (const RaycastHit& hit : world.RaycastAll(corner + glm::vec3(-3.0f, 0.5f, 0.5f), {1, 0, 0}, 20.0f)) {
          hits.push_back(hit.collider);
        }
        EXPECT_EQ(hits, along);
        auto nearest = world.SphereCast(corner + glm::vec3(-3.0f, 0.5f, 0.5f), 0.1f, {1, 0, 0}, 20.0f);
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->collider, along.front());
      }
    }
  }
}

// Every kind of query aimed at the cell whose low corner is `corner` finds the collider there, or
// does not.
void ExpectFoundAt(PhysicsTestScene& t, const Collider& collider, glm::vec3 corner, bool found) {
  PhysicsWorld& world = t.World();
  const glm::vec3 centre = corner + glm::vec3(0.5f);
  const glm::vec3 above = centre + glm::vec3(0.0f, 3.0f, 0.0f);
  EXPECT_EQ(Contains(world.OverlapBox(centre, glm::vec3(0.25f)), &collider), found) << "OverlapBox";
  EXPECT_EQ(Contains(world.OverlapSphere(centre, 0.25f), &collider), found) << "OverlapSphere";
  EXPECT_EQ(world.CheckBox(centre, glm::vec3(0.25f)), found) << "CheckBox";
  auto ray = world.Raycast(above, {0, -1, 0}, 5.0f);
  EXPECT_EQ(ray && ray->collider == &collider && ray->distance == 2.5f, found) << "Raycast";
  auto sphere = world.SphereCast(above, 0.25f, {0, -1, 0}, 5.0f);
  EXPECT_EQ(sphere && sphere->collider == &collider, found) << "SphereCast";
  BoxCollider& probe = t.MovingBox(centre, glm::vec3(0.5f));
  EXPECT_EQ(Contains(world.OverlapCollider(probe), &collider), found) << "OverlapCollider";
  t.scene.Destroy(probe.Object());
  t.scene.RunFrame(0.0);
}

// A cell box that moves keeps colliding where it was registered until UpdateStatic, also when it
// moves off the cells (it then needs a full entry) and back onto one.
TEST_P(CellBoxes, AMovedCellBoxCollidesWhereItWasRegisteredUntilUpdated) {
  BoxCollider& voxel = CellVoxel(3, 0, 0);
  glm::vec3& position = voxel.Object().transform.position;
  const std::vector<std::pair<std::string, glm::vec3>> moves = {
      {"to another cell", {10.0f, 0.0f, 0.0f}},
      {"off the cells", {5.25f, 0.0f, 0.0f}},
      {"back onto a cell", {-3.25f, 2.0f, 0.0f}},
  };
  glm::vec3 registered = Corner(3, 0, 0);
  for (const auto& [name, offset] : moves) {
    SCOPED_TRACE(name);
    position += offset;
    ExpectFoundAt(t, voxel, registered, true);
    ExpectFoundAt(t, voxel, registered + offset, false);
    voxel.UpdateStatic();
    registered += offset;
    ExpectFoundAt(t, voxel, registered - offset, false);
    ExpectFoundAt(t, voxel, registered, true);
    EXPECT_EQ(t.World().GridColliderCount(), 1u);
    EXPECT_EQ(t.World().CellBoxCount(), offset.x == 5.25f ? 0u : 1u);
  }
}

// A body resting on a cell box stays while its support moves unregistered (the box collides where
// it was registered) and falls when the box leaves the world or is registered elsewhere.
TEST_P(CellBoxes, ABodyOnACellBoxFallsWhenTheBoxLeavesItsCell) {
  struct Case {
    std::string name;
    void (*change)(PhysicsTestScene&, BoxCollider& support);
    bool falls;
  };
  const std::vector<Case> cases = {
      {"moved, not registered again", [](PhysicsTestScene&, BoxCollider& s) { s.Object().transform.position.x += 5; },
       false},
      {"moved and registered again",
       [](PhysicsTestScene&, BoxCollider& s) {
         s.Object().transform.position.x += 5;
         s.UpdateStatic();
       },
       true},
      {"destroyed", [](PhysicsTestScene& scene, BoxCollider& s) { scene.scene.Destroy(s.Object()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BoxCollider& support = CellVoxel(0, 10, 0);
    CellVoxel(1, 10, 0);  // a neighbour, which does not hold the body up
    const float top = Corner(0, 11, 0).y;
    RigidBody& body = t.Body(Corner(0, 11, 0) + glm::vec3(0.5f, 1.0f, 0.5f), 0.25f);
    t.Steps(100);
    ASSERT_TRUE(body.IsResting());
    ASSERT_EQ(body.Object().transform.position.y - 0.125f, top);
    c.change(t, support);
    t.Steps(3);
    EXPECT_EQ(body.Object().transform.position.y - 0.125f < top, c.falls);
  }
}

// A field under churn (cell boxes, boxes of other sizes and moving shapes sharing cells; statics
// moved without being registered again, registered again, made moving and static again,
// destroyed) answers every query as testing each collider's shape where it collides would.
TEST_P(CellBoxes, QueriesUnderChurnAgreeWithTestingEveryCollider) {
  std::mt19937 rng(2024);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(rng); };
  std::uniform_int_distribution<int> cell(0, 7);
  struct Tracked {
    Collider* collider;
    WorldShape registered;  // for a static collider
  };
  std::vector<Tracked> colliders;
  auto shapeOf = [](const Tracked& c) { return c.collider->IsStatic() ? c.registered : c.collider->Shape(); };
  auto add = [&](Collider& c) { colliders.push_back({&c, c.Shape()}); };
  auto point = [&] { return glm::vec3(uniform(-2.0f, 10.0f), uniform(-2.0f, 10.0f), uniform(-2.0f, 10.0f)); };
  for (int i = 0; i < 4; ++i) add(t.Sphere(point(), uniform(0.2f, 1.0f), i % 2));

  int scans = 0;
  int queries = 0;
  for (int round = 0; round < 1200; ++round) {
    float action = uniform(0.0f, 1.0f);
    size_t any = colliders.empty() ? 0 : pick(colliders.size());
    Tracked* target = colliders.size() > 4 && any >= 4 ? &colliders[any] : nullptr;  // never the spheres
    if (action < 0.35f || target == nullptr) {
      BoxCollider& voxel = CellVoxel(cell(rng), cell(rng), cell(rng), static_cast<int>(pick(2)));
      voxel.isTrigger = pick(10) == 0;
      add(voxel);
    } else if (action < 0.45f) {
      // Unit boxes a quarter off the cells, and boxes of other sizes: full entries.
      glm::vec3 size(1.0f);
      if (pick(2) == 0) size = {uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f)};
      add(t.StaticBox(Corner(cell(rng), cell(rng), cell(rng)) + glm::vec3(0.75f), size, static_cast<int>(pick(2))));
    } else if (action < 0.6f) {
      t.scene.Destroy(target->collider->Object());
      colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(any));
      t.scene.RunFrame(0.0);
    } else if (action < 0.75f) {
      // Whole cells or a quarter: on or off the cells.
      glm::vec3 offset(static_cast<float>(cell(rng) - 4), static_cast<float>(cell(rng) - 4), 0.0f);
      if (pick(3) == 0) offset.z = 0.25f;
      target->collider->Object().transform.position += offset;
    } else if (action < 0.9f) {
      target->collider->UpdateStatic();
      target->registered = target->collider->Shape();
    } else {
      target->collider->SetStatic(!target->collider->IsStatic());
      target->registered = target->collider->Shape();
    }
    if (round % 40 != 39) continue;

    for (int q = 0; q < 60; ++q, ++queries) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", query " << q);
      PhysicsWorld& world = t.World();
      uint32_t mask = q % 3 == 0 ? LayerBit(0) : kAllLayers;
      // Every tenth query is wide enough to test every static instead of walking the cells.
      bool wide = q % 10 == 0;
      glm::vec3 origin = point();
      glm::vec3 direction(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
      if (glm::length(direction) < 0.1f) direction = {0.0f, -1.0f, 0.0f};
      float radius = wide ? 40.0f : std::array<float, 3>{0.0f, 0.3f, 1.1f}[q % 3];
      float reach = uniform(1.0f, 25.0f);

      glm::dvec3 d = glm::dvec3(direction) / glm::length(glm::dvec3(direction));
      std::vector<std::pair<double, Collider*>> sweep;
      std::vector<Collider*> sphere;
      std::vector<Collider*> box;
      glm::vec3 half(300.0f);
      if (!wide) half = {uniform(0.0f, 2.0f), uniform(0.0f, 2.0f), uniform(0.0f, 2.0f)};
      for (const Tracked& c : colliders) {
        WorldShape shape = shapeOf(c);
        bool layer = (LayerBit(c.collider->Layer()) & mask) != 0;
        if (!c.collider->isTrigger && layer) {
          auto hit = SweepSphere(shape, glm::dvec3(origin), d, radius, reach);
          if (hit) sweep.emplace_back(hit->distance, c.collider);
        }
        if (SphereOverlaps(shape, glm::dvec3(origin), radius)) sphere.push_back(c.collider);
        if (BoxOverlaps(shape, glm::dvec3(origin - half), glm::dvec3(origin + half))) box.push_back(c.collider);
      }
      std::sort(sweep.begin(), sweep.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Id() < b.second->Id();
      });

      auto nearest = radius == 0.0f ? world.Raycast(origin, direction, reach, mask)
                                    : world.SphereCast(origin, radius, direction, reach, mask);
      scans += world.LastQueryStats().scannedAll;
      ASSERT_EQ(nearest.has_value(), !sweep.empty());
      if (nearest) {
        EXPECT_EQ(nearest->collider, sweep.front().second);
        EXPECT_FLOAT_EQ(nearest->distance, static_cast<float>(sweep.front().first));
      }
      if (radius == 0.0f) {
        std::vector<Collider*> all;
        for (const RaycastHit& hit : world.RaycastAll(origin, direction, reach, mask)) all.push_back(hit.collider);
        std::vector<Collider*> expected;
        for (const auto& [distance, c] : sweep) expected.push_back(c);
        EXPECT_EQ(all, expected);
      }
      auto foundSphere = world.OverlapSphere(origin, radius);
      auto foundBox = world.OverlapBox(origin, half);
      scans += world.LastQueryStats().scannedAll;
      for (auto* list : {&sphere, &box, &foundSphere, &foundBox}) std::sort(list->begin(), list->end());
      EXPECT_EQ(foundSphere, sphere);
      EXPECT_EQ(foundBox, box);
      EXPECT_EQ(world.CheckBox(origin, half), !box.empty());
    }
  }
  EXPECT_GT(scans, queries / 20);  // the scan of every static answered some
  EXPECT_LT(scans, queries / 2);   // and the cell walk the rest
  // Both forms were there at the end.
  EXPECT_GT(t.World().CellBoxCount(), 100u);
  EXPECT_GT(t.World().GridColliderCount(), t.World().CellBoxCount() + 20);
}

INSTANTIATE_TEST_SUITE_P(CellShift, CellBoxes, testing::Values(0.0, 0.5));

}  // namespace
}  // namespace vox
