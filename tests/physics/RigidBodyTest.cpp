// Rigid bodies: landing exactly on voxels without tunnelling, sliding and friction, resting and
// waking, kinematic and gravity-free bodies, impulses, and non-finite values.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

constexpr float kBodyNaN = std::numeric_limits<float>::quiet_NaN();

float Bottom(const RigidBody& body) { return body.ShapeCollider()->Bounds().min.y; }

// Steps until the body rests (at most `limit` steps); the steps taken.
int StepsUntilResting(PhysicsTestScene& t, const RigidBody& body, int limit) {
  for (int step = 1; step <= limit; ++step) {
    t.Steps(1);
    if (body.IsResting()) return step;
  }
  return limit + 1;
}

TEST(RigidBody, LandsExactlyOnTheVoxelTopAndStaysThere) {
  struct Case {
    std::string name;
    float size;
    bool sphere;
    glm::vec2 xz;        // off the voxel's centre, still above it
    float height;        // of the body's bottom above the voxel's top face
    float startSpeedY;   // 0: dropped
    int voxelY = 10;     // the voxel's centre
    float colliderOffsetY = 0.0f;
  };
  const std::vector<Case> cases = {
      {"box dropped from 10.5", 0.25f, false, {0.1f, -0.2f}, 10.5f, 0.0f},
      {"sphere dropped from 10.5", 0.25f, true, {-0.3f, 0.3f}, 10.5f, 0.0f},
      {"box dropped from 50", 0.25f, false, {0.0f, 0.0f}, 50.0f, 0.0f},
      // 4 units a step: a body tested only where each step ends would be past the voxel at once.
      {"small box thrown down at 200 units/s", 0.1f, false, {0.37f, 0.41f}, 30.0f, -200.0f},
      {"odd size", 0.3f, false, {0.2f, 0.2f}, 3.7f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    t.CentredVoxel(0, c.voxelY, 0);  // e.g. [9.5, 10.5] on y: the only thing in the world
    float top = static_cast<float>(c.voxelY) + 0.5f;
    float half = c.size * 0.5f;
    RigidBody& body = t.Body({c.xz.x, top + c.height + half - c.colliderOffsetY, c.xz.y}, c.size, c.sphere);
    body.ShapeCollider()->center.y = c.colliderOffsetY;
    body.SetVelocity({0.0f, c.startSpeedY, 0.0f});

    // Free fall time plus the steps of settling.
    int fallSteps = static_cast<int>(std::ceil(std::sqrt(2.0f * c.height / 9.81f) / 0.02f));
    int taken = StepsUntilResting(t, body, fallSteps + RigidBody::kRestSteps + 5);
    ASSERT_LE(taken, fallSteps + RigidBody::kRestSteps + 5);
    EXPECT_EQ(Bottom(body), top);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(body.IsGrounded());
    glm::vec3 rested = body.Object().transform.position;
    EXPECT_FLOAT_EQ(rested.x, c.xz.x);
    EXPECT_FLOAT_EQ(rested.z, c.xz.y);

    t.Steps(200);
    EXPECT_TRUE(body.IsResting());
    EXPECT_EQ(body.Object().transform.position, rested);
  }
}

TEST(RigidBody, LandsOnTheFaceNeverAnUlpIntoIt) {
  // The object's position above 2048 and its collider's centre below it, where floats are twice
  // as coarse: position + move rounds to a bottom an ulp inside the voxel. The landing step must
  // leave the body on the face or, where no float position puts it there, just above it: an ulp
  // inside would overlap the voxel.
  for (int i = 0; i < 40; ++i) {
    float height = 0.05f + 0.037f * static_cast<float>(i);
    SCOPED_TRACE(testing::Message() << "height " << height);
    PhysicsTestScene t;
    t.CentredVoxel(0, 2047, 0);
    RigidBody& body = t.Body({0.1f, 2047.5f + height + 0.35f + 0.3f, 0.1f}, 0.7f);
    body.ShapeCollider()->center.y = -0.3f;
    int steps = 0;
    while (!body.IsGrounded() && steps < 60) {
      t.Steps(1);
      ++steps;
    }
    ASSERT_TRUE(body.IsGrounded());
    EXPECT_GE(Bottom(body), 2047.5f);
    EXPECT_LE(Bottom(body), std::nextafter(2047.5f, 3000.0f));
  }
}

// A floor y = 0 (cells x 0..9, z 0..9) and a wall in the column x = 6 standing on it.
class FloorAndWall : public testing::Test {
 protected:
  FloorAndWall() {
    for (int x = 0; x < 10; ++x) {
      for (int z = 0; z < 10; ++z) t.Voxel(x, 0, z);
    }
    for (int z = 0; z < 10; ++z) t.Voxel(6, 1, z);
  }
  PhysicsTestScene t;
};

TEST_F(FloorAndWall, SlidesAlongTheWallAndFrictionStopsIt) {
  RigidBody& body = t.Body({3.0f, 1.125f, 2.0f}, 0.25f);
  body.SetVelocity({8.0f, 0.0f, 3.0f});
  int taken = StepsUntilResting(t, body, 200);
  ASSERT_LE(taken, 200);
  Aabb bounds = body.ShapeCollider()->Bounds();
  EXPECT_EQ(bounds.max.x, 6.0f);  // flush with the wall's face
  EXPECT_EQ(bounds.min.y, 1.0f);  // still on the floor: never caught on the seams between voxels
  // Slid along the wall: well past where it met it, then stopped by friction.
  EXPECT_GT(bounds.min.z, 3.0f);
  EXPECT_LT(bounds.max.z, 10.0f);
}

TEST_F(FloorAndWall, WithoutFrictionItKeepsSliding) {
  RigidBody& body = t.Body({2.0f, 1.125f, 2.0f}, 0.25f);
  body.friction = 0.0f;
  body.SetVelocity({0.0f, 0.0f, 2.0f});
  t.Steps(50);
  EXPECT_FALSE(body.IsResting());
  EXPECT_FLOAT_EQ(body.Velocity().z, 2.0f);
  EXPECT_NEAR(body.Object().transform.position.z, 4.0f, 1e-3f);
  EXPECT_EQ(Bottom(body), 1.0f);
}

TEST(RigidBody, BouncesBackAndSettles) {
  PhysicsTestScene t;
  t.CentredVoxel(0, 0, 0);
  RigidBody& body = t.Body({0.0f, 5.625f, 0.0f}, 0.25f);
  body.bounciness = 0.5f;
  float fastestDown = 0.0f;
  bool bounced = false;
  for (int i = 0; i < 300 && !body.IsResting(); ++i) {
    float before = body.Velocity().y;
    t.Steps(1);
    if (before < 0.0f && body.Velocity().y > 0.0f && !bounced) {
      bounced = true;
      fastestDown = before;
      // Half the speed it came in with (one step of gravity either way).
      EXPECT_NEAR(body.Velocity().y, -0.5f * before, 0.5f);
    }
  }
  EXPECT_TRUE(bounced);
  EXPECT_LT(fastestDown, -9.0f);
  EXPECT_TRUE(body.IsResting());
  EXPECT_EQ(Bottom(body), 0.5f);
}

TEST(RigidBody, WakesWhenItsSupportGoesAndNotOtherwise) {
  struct Case {
    std::string name;
    std::function<void(PhysicsTestScene&, BoxCollider& support, BoxCollider& neighbour)> change;
    bool falls;
    int within;  // steps
  };
  const std::vector<Case> cases = {
      {"support destroyed", [](auto& t, auto& support, auto&) { t.scene.Destroy(support.Object()); }, true, 2},
      {"support disabled", [](auto&, auto& support, auto&) { support.SetEnabled(false); }, true, 2},
      {"support moved and re-registered",
       [](auto&, auto& support, auto&) {
         support.Object().transform.position.x += 5.0f;
         support.UpdateStatic();
       },
       true, 2},
      // Not logged as a removal: found by the periodic support check.
      {"support turned into a trigger", [](auto&, auto& support, auto&) { support.isTrigger = true; }, true,
       RigidBody::kSupportCheckSteps + 1},
      {"neighbour destroyed", [](auto& t, auto&, auto& neighbour) { t.scene.Destroy(neighbour.Object()); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    BoxCollider& support = t.CentredVoxel(0, 10, 0);
    BoxCollider& neighbour = t.CentredVoxel(1, 10, 0);
    t.CentredVoxel(0, 5, 0);  // the floor further down
    RigidBody& body = t.Body({0.0f, 11.0f, 0.0f}, 0.25f);
    ASSERT_LE(StepsUntilResting(t, body, 100), 100);
    ASSERT_EQ(Bottom(body), 10.5f);
    ASSERT_EQ(t.World().RestingBodyCount(), 1u);

    c.change(t, support, neighbour);
    if (!c.falls) {
      t.Steps(2 * RigidBody::kSupportCheckSteps);
      EXPECT_TRUE(body.IsResting());
      EXPECT_EQ(Bottom(body), 10.5f);
      continue;
    }
    t.Steps(c.within);
    EXPECT_FALSE(body.IsResting());
    EXPECT_LT(Bottom(body), 10.5f);
    ASSERT_LE(StepsUntilResting(t, body, 200), 200);
    EXPECT_EQ(Bottom(body), 5.5f);
  }
}

TEST(RigidBody, CodeWakesARestingBody) {
  struct Case {
    std::string name;
    std::function<void(RigidBody&)> act;
    std::function<void(RigidBody&)> checkAtOnce;
    std::function<void(RigidBody&)> checkAfterAStep;
  };
  const std::vector<Case> cases = {
      {"impulse over mass",
       [](RigidBody& b) {
         b.mass = 2.0f;
         b.AddImpulse({1.0f, 6.0f, 0.0f});
       },
       [](RigidBody& b) { EXPECT_EQ(b.Velocity(), glm::vec3(0.5f, 3.0f, 0.0f)); },
       [](RigidBody& b) { EXPECT_GT(Bottom(b), 10.5f); }},
      {"impulse at a point is its linear part",
       [](RigidBody& b) { b.AddImpulseAtPoint({0.0f, 4.0f, 0.0f}, {5.0f, 5.0f, 5.0f}); },
       [](RigidBody& b) { EXPECT_EQ(b.Velocity(), glm::vec3(0.0f, 4.0f, 0.0f)); },
       [](RigidBody& b) { EXPECT_GT(Bottom(b), 10.5f); }},
      {"velocity set", [](RigidBody& b) { b.SetVelocity({0.0f, 3.0f, 0.0f}); },
       [](RigidBody& b) { EXPECT_FALSE(b.IsResting()); }, [](RigidBody& b) { EXPECT_GT(Bottom(b), 10.5f); }},
      {"position set above the voxel",
       [](RigidBody& b) { b.Object().transform.position.y = 14.0f; }, [](RigidBody&) {},
       [](RigidBody& b) {
         EXPECT_FALSE(b.IsResting());
         EXPECT_LT(b.Object().transform.position.y, 14.0f);
       }},
      {"position set off the voxel",
       [](RigidBody& b) { b.Object().transform.position.x = 3.0f; }, [](RigidBody&) {},
       [](RigidBody& b) { EXPECT_LT(Bottom(b), 10.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    t.CentredVoxel(0, 10, 0);
    RigidBody& body = t.Body({0.0f, 10.625f, 0.0f}, 0.25f);
    ASSERT_LE(StepsUntilResting(t, body, 50), 50);
    c.act(body);
    c.checkAtOnce(body);
    t.Steps(1);
    c.checkAfterAStep(body);
  }
}

TEST(RigidBody, WhatTheSimulationLeavesAlone) {
  struct Case {
    std::string name;
    std::function<void(RigidBody&, PhysicsTestScene&)> setUp;
    glm::vec3 expectedPosition;
  };
  const glm::vec3 start(0.0f, 20.0f, 0.0f);
  const std::vector<Case> cases = {
      {"kinematic",
       [](RigidBody& b, auto&) {
         b.isKinematic = true;
         b.SetVelocity({3.0f, 3.0f, 3.0f});
       },
       start},
      {"gravity off", [](RigidBody& b, auto&) { b.useGravity = false; }, start},
      {"world without gravity", [](RigidBody&, PhysicsTestScene& t) { t.World().gravity = glm::vec3(0.0f); }, start},
      {"gravity off, moving",
       [](RigidBody& b, auto&) {
         b.useGravity = false;
         b.SetVelocity({1.0f, 0.0f, -2.0f});
       },
       start + glm::vec3(0.5f, 0.0f, -1.0f)},
      {"collider inactive", [](RigidBody& b, auto&) { b.ShapeCollider()->SetEnabled(false); }, start},
      {"body disabled", [](RigidBody& b, auto&) { b.SetEnabled(false); }, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    RigidBody& body = t.Body(start, 0.25f);
    c.setUp(body, t);
    t.Steps(25);
    ExpectVec(body.Object().transform.position, c.expectedPosition, 1e-4f);
  }
}

TEST(RigidBody, FallsWithTheWorldsGravityAndDrag) {
  PhysicsTestScene t;
  t.World().gravity = {0.0f, -2.0f, 0.0f};
  RigidBody& plain = t.Body({0.0f, 100.0f, 0.0f}, 0.25f);
  RigidBody& dragged = t.Body({5.0f, 100.0f, 0.0f}, 0.25f);
  dragged.drag = 1.0f;
  t.Steps(50);  // one second
  EXPECT_NEAR(plain.Velocity().y, -2.0f, 1e-4f);
  EXPECT_LT(dragged.Velocity().y, -1.0f);
  EXPECT_GT(dragged.Velocity().y, plain.Velocity().y + 0.3f);
  // Semi-implicit Euler: the sum of the velocities after each step, times dt.
  EXPECT_NEAR(plain.Object().transform.position.y, 100.0f - 0.02f * 0.04f * (50.0f * 51.0f / 2.0f), 1e-3f);
}

TEST(RigidBody, NonFiniteValuesStopTheBodyWithOneWarning) {
  struct Case {
    std::string name;
    std::function<void(RigidBody&, PhysicsTestScene&)> spoil;
    bool positionStays;  // the position was finite and is kept
    bool landsAfterwards;
  };
  const std::vector<Case> cases = {
      {"velocity NaN", [](RigidBody& b, auto&) { b.SetVelocity({0.0f, kBodyNaN, 0.0f}); }, true, true},
      {"velocity infinite", [](RigidBody& b, auto&) { b.SetVelocity({kInf, 0.0f, 0.0f}); }, true, true},
      {"world gravity NaN", [](RigidBody&, PhysicsTestScene& t) { t.World().gravity.y = kBodyNaN; }, true, false},
      {"position NaN", [](RigidBody& b, auto&) { b.Object().transform.position.x = kBodyNaN; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    PhysicsTestScene t;
    BoxCollider& floor = t.CentredVoxel(0, 0, 0);
    RigidBody& body = t.Body({0.0f, 3.0f, 0.0f}, 0.25f);
    t.Steps(3);
    glm::vec3 before = body.Object().transform.position;
    c.spoil(body, t);
    t.Steps(1);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    if (c.positionStays) {
      EXPECT_EQ(body.Object().transform.position, before);
    }
    t.Steps(100);  // stopped, not broken: where gravity is sane again it falls and lands
    if (c.landsAfterwards) {
      EXPECT_EQ(Bottom(body), 0.5f);
    }
    EXPECT_EQ(log.Count("rigid body on 'body' has a non-finite velocity or position; stopped"), 1u);
    // Nothing spread into the world: the floor is found where it was.
    auto hit = t.World().Raycast({0.2f, 10.0f, 0.2f}, {0.0f, -1.0f, 0.0f}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &floor);
    EXPECT_EQ(hit->point.y, 0.5f);
  }
}

TEST(RigidBody, RefusesImpulsesItCannotApply) {
  struct Case {
    std::string name;
    float mass;
    glm::vec3 impulse;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"NaN impulse", 1.0f, {kBodyNaN, 0.0f, 0.0f}, "rigid body on 'body': impulse (nan, 0, 0) is not finite; ignored"},
      {"zero mass", 0.0f, {1.0f, 0.0f, 0.0f}, "rigid body on 'body': mass 0 is not positive and finite; impulse ignored"},
      {"negative mass", -2.0f, {1.0f, 0.0f, 0.0f},
       "rigid body on 'body': mass -2 is not positive and finite; impulse ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    PhysicsTestScene t;
    RigidBody& body = t.Body({0.0f, 3.0f, 0.0f}, 0.25f);
    body.mass = c.mass;
    body.AddImpulse(c.impulse);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(log.Has(c.warning)) << (log.Lines().empty() ? "" : log.Lines().back());
  }
}

TEST(RigidBody, IgnoresTriggersMovingCollidersAndOtherBodies) {
  PhysicsTestScene t;
  t.CentredVoxel(0, 0, 0);
  t.CentredVoxel(0, 3, 0).isTrigger = true;           // water on the way down
  t.MovingBox({0.0f, 2.0f, 0.0f}, glm::vec3(1.0f));   // a moving box on the way down
  RigidBody& below = t.Body({0.0f, 0.625f, 0.0f}, 0.25f, false, "below");
  RigidBody& above = t.Body({0.0f, 6.0f, 0.0f}, 0.25f, false, "above");
  ASSERT_LE(StepsUntilResting(t, above, 200), 200);
  EXPECT_EQ(Bottom(above), 0.5f);  // through the water, the box and the other body
  EXPECT_EQ(Bottom(below), 0.5f);
}

}  // namespace
}  // namespace vox
