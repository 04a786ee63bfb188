// Colliders join and leave their scene's world with their activity and lifetime; static ones stay
// where they were registered until re-registered; the world itself comes and goes with the scene.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

// Exercises how colliders get into and out of a PhysicsWorld, and how a scene gets, loses and
// replaces its world. The tests build a scene, change an object, a collider or the world, then
// compare what ray and overlap queries return with what the grid and list counters say, so that a
// stale entry shows up in one or the other. Most scenes come from PhysicsTestScene; the last few
// tests use a bare Scene to control when the world is made. This helper casts 50 units along +x
// and holds only if the reported hit is that very collider.
bool RayFinds(PhysicsWorld& world, glm::vec3 origin, const Collider* collider) {
  auto hit = world.Raycast(origin, {1.0f, 0.0f, 0.0f}, 50.0f);
  return hit && hit->collider == collider;
}

TEST(Registration, FollowsEnableDisableAndDestroy) {
  struct Case {
    std::string name;
    std::function<void(Collider&, PhysicsTestScene&)> leave;
    std::function<void(Collider&, PhysicsTestScene&)> comeBack;  // empty: it is gone for good
  };
  // Destruction is tried with and without ending the frame, because the collider must be out of
  // the world as soon as Destroy returns, not only once its object is freed.
  const std::vector<Case> cases = {
      {"component disabled", [](Collider& c, auto&) { c.SetEnabled(false); },
       [](Collider& c, auto&) { c.SetEnabled(true); }},
      {"object deactivated", [](Collider& c, auto&) { c.Object().SetActive(false); },
       [](Collider& c, auto&) { c.Object().SetActive(true); }},
      {"parent deactivated",
       [](Collider& c, PhysicsTestScene& t) {
         GameObject& parent = t.scene.CreateObject("parent");
         c.Object().SetParent(&parent);
         parent.SetActive(false);
       },
       [](Collider& c, auto&) { c.Object().Parent()->SetActive(true); }},
      {"object destroyed, frame not yet over", [](Collider& c, PhysicsTestScene& t) { t.scene.Destroy(c.Object()); },
       nullptr},
      {"object destroyed and frame ended",
       [](Collider& c, PhysicsTestScene& t) {
         t.scene.Destroy(c.Object());
         t.scene.RunFrame(0.016);
       },
       nullptr},
  };
  using Make = std::function<Collider&(PhysicsTestScene&)>;
  // One kind is kept in the grid and the other in the list, so each way of leaving is tried on
  // both stores. Both shapes span x 5 to 6 on the ray's path.
  const std::vector<std::pair<std::string, Make>> kinds = {
      {"voxel", [](PhysicsTestScene& t) -> Collider& { return t.Voxel(5, 0, 0); }},
      {"sphere", [](PhysicsTestScene& t) -> Collider& { return t.Sphere({5.5f, 0.5f, 0.5f}, 0.5f); }},
  };
  for (const auto& [kind, make] : kinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(kind + ", " + c.name);
      PhysicsTestScene t;
      // Stands behind the collider on the same ray. Once the collider has left, the hit must move
      // on to this one, which shows that the ray still works and went through the gap.
      BoxCollider& behind = t.Voxel(9, 0, 0);
      Collider& collider = make(t);
      PhysicsWorld& world = t.World();
      ASSERT_TRUE(RayFinds(world, {0.0f, 0.5f, 0.5f}, &collider));
      // The sum is compared because the kind decides which of the two counters changes.
      size_t registered = world.GridColliderCount() + world.ListColliderCount();

      c.leave(collider, t);
      EXPECT_TRUE(RayFinds(world, {0.0f, 0.5f, 0.5f}, &behind));
      EXPECT_TRUE(world.OverlapSphere({5.5f, 0.5f, 0.5f}, 0.3f).empty());
      EXPECT_EQ(world.GridColliderCount() + world.ListColliderCount(), registered - 1);
      // The collider may be touched again only in the cases that can come back; after a destroyed
      // object's frame has ended, the reference dangles.
      if (c.comeBack) {
        EXPECT_EQ(collider.World(), nullptr);
        c.comeBack(collider, t);
        EXPECT_EQ(collider.World(), &world);
        EXPECT_TRUE(RayFinds(world, {0.0f, 0.5f, 0.5f}, &collider));
        EXPECT_EQ(world.GridColliderCount() + world.ListColliderCount(), registered);
      }
    }
  }
}

TEST(Registration, VoxelsGoToTheGridAndMovingShapesToTheList) {
  PhysicsTestScene t;
  t.Voxel(0, 0, 0);
  t.StaticBox({0.0f, 5.0f, 0.0f}, {4.0f, 4.0f, 4.0f});     // 64 cells: still the grid
  t.StaticBox({0.0f, 20.0f, 0.0f}, {100.0f, 1.0f, 100.0f});  // a plate of 10,000 cells: the list
  t.StaticBox({1e9f, 0.0f, 0.0f}, glm::vec3(1.0f));         // beyond the grid's reach: the list
  t.Sphere({0.0f, 0.0f, 9.0f}, 1.0f);
  t.MovingBox({0.0f, 0.0f, 12.0f}, glm::vec3(1.0f));
  // The grid holds the voxel and the 64-cell box; the list holds the plate, the far box, the
  // sphere and the moving box.
  EXPECT_EQ(t.World().GridColliderCount(), 2u);
  EXPECT_EQ(t.World().ListColliderCount(), 4u);
  // Wherever they live, they are found.
  EXPECT_TRUE(t.World().Raycast({30.0f, 30.0f, 30.0f}, {0.0f, -1.0f, 0.0f}, 100.0f));
  // Floats near 1e9 are 64 apart, so adding or subtracting half the box's size leaves x unchanged;
  // the query must find it all the same.
  EXPECT_EQ(t.World().OverlapSphere({1e9f, 0.0f, 0.0f}, 1.0f).size(), 1u);
}

TEST(Registration, TheCellShiftIsSetBeforeAnyStaticAndOnlyWithinOneCell) {
  PhysicsTestScene t;
  test::LogCapture log;
  // The accepted range is 0 up to but not including 1. NaN fails every ordered comparison, so a
  // check that only rejects values below 0 or from 1 up would let it through.
  for (double refused : {-0.5, 1.0, std::nan("")}) {
    EXPECT_FALSE(t.World().SetCellShift(refused)) << refused;
    EXPECT_EQ(t.World().CellShift(), 0.0);
  }
  EXPECT_TRUE(t.World().SetCellShift(0.5));
  t.MovingBox({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));  // moving shapes are not listed by cell
  EXPECT_TRUE(t.World().SetCellShift(0.25));
  t.CentredVoxel(0, 0, 0);
  // The voxel is already filed under cells computed with shift 0.25; a new shift would make
  // lookups search other cells than the one holding it.
  EXPECT_FALSE(t.World().SetCellShift(0.5));
  EXPECT_TRUE(log.Has("grid cell shift not changed: static colliders are registered already"));
  EXPECT_EQ(t.World().CellShift(), 0.25);
  EXPECT_TRUE(t.World().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));
}

TEST(Registration, AStaticColliderCollidesWhereItWasRegisteredUntilUpdated) {
  PhysicsTestScene t;
  BoxCollider& voxel = t.Voxel(3, 0, 0);
  voxel.Object().transform.position.x += 10.0f;  // now at cell 13
  EXPECT_TRUE(RayFinds(t.World(), {0.0f, 0.5f, 0.5f}, &voxel));
  EXPECT_FLOAT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f)->distance, 3.0f);
  voxel.UpdateStatic();
  EXPECT_FLOAT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f)->distance, 13.0f);
  // Updating must also clear the old cell, or the voxel would be found in two places.
  EXPECT_TRUE(t.World().OverlapSphere({3.5f, 0.5f, 0.5f}, 0.3f).empty());

  // Made moving, it is tested where it is at every query.
  voxel.SetStatic(false);
  EXPECT_EQ(t.World().GridColliderCount(), 0u);
  // Position is the box's centre, so 7.5 puts the near face at 7. No UpdateStatic call is needed
  // while it is moving.
  voxel.Object().transform.position.x = 7.5f;
  EXPECT_FLOAT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f)->distance, 7.0f);
  voxel.SetStatic(true);
  EXPECT_EQ(t.World().GridColliderCount(), 1u);
  // Turning static again registers it where it is now, at 7, not at its earlier static place, 13.
  EXPECT_FLOAT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f)->distance, 7.0f);
}

// An object's layer outside 0..31, whatever its number, is on no mask: never taken for the layer
// its low bits would name.
TEST(Registration, ALayerOutsideTheMaskRangeMatchesNoMask) {
  PhysicsTestScene t;
  SphereCollider& ball = t.Sphere({3.5f, 0.5f, 0.5f}, 0.5f);
  BoxCollider& voxel = t.Voxel(6, 0, 0);
  // Masked with 31, these give 31, 0, 3, 31, 0, 3 and 0, all valid layers. Cut to a byte, 256 and
  // 259 would also pass for 0 and 3.
  for (int layer : {-1, 32, 35, 255, 256, 259, 1 << 20}) {
    ball.Object().layer = layer;
    auto hit = t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f, kAllLayers);
    ASSERT_TRUE(hit) << layer;
    EXPECT_EQ(hit->collider, &voxel) << layer;
    // The ray ends at x = 5, short of the voxel's face at 6, so only the ball could be hit, and
    // only if its layer were wrapped.
    EXPECT_FALSE(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 5.0f, LayerBit(layer & 31))) << layer;
  }
  ball.Object().layer = 31;
  EXPECT_EQ(ball.Layer(), 31);
  EXPECT_EQ(t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f, kAllLayers)->collider, &ball);
}

TEST(Registration, LayerAndTriggerChangesApplyAtOnce) {
  PhysicsTestScene t;
  SphereCollider& ball = t.Sphere({3.5f, 0.5f, 0.5f}, 0.5f);
  BoxCollider& voxel = t.Voxel(6, 0, 0);
  auto first = [&](uint32_t mask) -> Collider* {
    auto hit = t.World().Raycast({0.0f, 0.5f, 0.5f}, {1, 0, 0}, 50.0f, mask);
    return hit ? hit->collider : nullptr;
  };
  ball.Object().layer = 4;
  EXPECT_EQ(first(LayerBit(4)), &ball);
  EXPECT_EQ(first(LayerBit(0)), &voxel);
  // Unlike a position, the layer of a static collider counts without UpdateStatic; the same goes
  // for isTrigger below.
  voxel.Object().layer = 4;
  EXPECT_EQ(first(LayerBit(0)), nullptr);
  ball.isTrigger = true;
  EXPECT_EQ(first(kAllLayers), &voxel);
  voxel.isTrigger = true;
  EXPECT_EQ(first(kAllLayers), nullptr);
  // Raycasts skip triggers but overlap queries report them: the sphere spans x 3 to 7 and reaches
  // both.
  EXPECT_EQ(t.World().OverlapSphere({5.0f, 0.5f, 0.5f}, 2.0f, LayerBit(4)).size(), 2u);
}

TEST(PhysicsWorld, OneWorldPerSceneMadeOnFirstUse) {
  Scene a;
  Scene b;
  // Has to come before the first Of, which would make the world; Find only looks.
  EXPECT_EQ(PhysicsWorld::Find(a), nullptr);
  PhysicsWorld& worldA = PhysicsWorld::Of(a);
  EXPECT_EQ(&PhysicsWorld::Of(a), &worldA);
  EXPECT_EQ(PhysicsWorld::Find(a), &worldA);
  EXPECT_NE(&PhysicsWorld::Of(b), &worldA);
  // Colliders of one scene are not seen from another.
  a.CreateObject("voxel").AddComponent<BoxCollider>(glm::vec3(1.0f), true);
  EXPECT_EQ(PhysicsWorld::Of(a).OverlapSphere(glm::vec3(0.0f), 1.0f).size(), 1u);
  EXPECT_TRUE(PhysicsWorld::Of(b).OverlapSphere(glm::vec3(0.0f), 1.0f).empty());
  // A second world added by hand is ignored.
  PhysicsWorld& extra = a.CreateObject("extra").AddComponent<PhysicsWorld>();
  EXPECT_EQ(PhysicsWorld::Find(a), &worldA);
  // The voxel at the origin lies within this sphere, yet the extra world has not taken it in.
  EXPECT_TRUE(extra.OverlapSphere(glm::vec3(0.0f), 1.0f).empty());
}

TEST(PhysicsWorld, ANewWorldTakesInTheActiveCollidersOfTheOneDestroyed) {
  PhysicsTestScene t;
  BoxCollider& voxel = t.Voxel(3, 0, 0);
  SphereCollider& off = t.Sphere({6.5f, 0.5f, 0.5f}, 0.5f);
  // Disabled before the world goes, so the new world must tell active colliders from inactive ones
  // when it gathers them.
  off.SetEnabled(false);
  PhysicsWorld& old = t.World();
  t.scene.Destroy(old.Object());
  EXPECT_EQ(PhysicsWorld::Find(t.scene), &old);  // serves until the end of the frame
  t.scene.RunFrame(0.016);
  EXPECT_EQ(PhysicsWorld::Find(t.scene), nullptr);
  // The voxel outlives its world, so its pointer must be cleared rather than left to the freed
  // one.
  EXPECT_EQ(voxel.World(), nullptr);

  PhysicsWorld& fresh = t.World();
  EXPECT_EQ(voxel.World(), &fresh);
  EXPECT_EQ(off.World(), nullptr);
  EXPECT_EQ(fresh.GridColliderCount(), 1u);
  EXPECT_EQ(fresh.ListColliderCount(), 0u);
  EXPECT_TRUE(RayFinds(fresh, {0.0f, 0.5f, 0.5f}, &voxel));
  off.SetEnabled(true);
  EXPECT_EQ(off.World(), &fresh);
}

TEST(PhysicsWorld, SceneTeardownInAnyOrderLeavesNothingBehind) {
  for (bool worldFirst : {true, false}) {
    SCOPED_TRACE(worldFirst ? "world made first" : "colliders made first");
    auto scene = std::make_unique<Scene>();
    if (worldFirst) PhysicsWorld::Of(*scene);
    GameObject& parent = scene->CreateObject("parent");
    for (int i = 0; i < 20; ++i) {
      auto& box = scene->CreateObject("voxel").AddComponent<BoxCollider>(glm::vec3(1.0f), true);
      box.Object().transform.position = glm::vec3(i, 0, 0);
      // The ten even-numbered boxes become children and go with the parent, which leaves 20 - 10 =
      // 10 in the grid.
      if (i % 2 == 0) box.Object().SetParent(&parent);
    }
    scene->Destroy(parent);
    scene->RunFrame(0.016);
    EXPECT_EQ(PhysicsWorld::Of(*scene).GridColliderCount(), 10u);
    scene->Clear();
    EXPECT_EQ(PhysicsWorld::Find(*scene), nullptr);
    PhysicsWorld::Of(*scene);  // a world again, with colliders of a cleared scene: none
    EXPECT_EQ(PhysicsWorld::Of(*scene).GridColliderCount(), 0u);
    scene.reset();  // the address sanitizer build checks the teardown for use after free
  }
}

class CountingStepper : public PhysicsStepper {
 public:
  void PhysicsStep(PhysicsWorld& world, double dt) override {
    ++steps;
    lastDt = dt;
    // Removes itself from inside the world's own call, so the world must cope with its stepper
    // list changing during a step. With removeSelfAfter at 0 this never happens.
    if (removeSelfAfter > 0 && steps == removeSelfAfter) world.RemoveStepper(*this);
  }
  int steps = 0;
  double lastDt = 0.0;
  int removeSelfAfter = 0;
};

TEST(PhysicsWorld, RunsItsSteppersOncePerFixedStep) {
  Scene scene;
  scene.clock.fixedDeltaTime = 0.02;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  CountingStepper kept;
  CountingStepper leaving;
  leaving.removeSelfAfter = 2;
  world.AddStepper(kept);
  // Adding the same stepper twice must register it once, otherwise kept would count 10 steps
  // instead of 5.
  world.AddStepper(kept);
  world.AddStepper(leaving);
  scene.RunFrame(0.1);  // five fixed steps
  EXPECT_EQ(kept.steps, 5);
  EXPECT_DOUBLE_EQ(kept.lastDt, 0.02);
  // It left during the second of five steps, and kept still got all five.
  EXPECT_EQ(leaving.steps, 2);
  world.RemoveStepper(kept);
  scene.RunFrame(0.1);
  EXPECT_EQ(kept.steps, 5);
}

}  // namespace
}  // namespace vox
