// Trigger notifications: enter and exit once each, both objects told, pairs of moving triggers,
// colliders that leave or die, and static triggers that cost nothing.
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/ContactListener.h"

namespace vox {
namespace {

// Writes "<own object> enter <other object>" lines into a log shared by the test, so a
// notification that reached a freed object would show up (and trip the address sanitizer).
class ContactLog : public Component, public ContactListener {
 public:
  explicit ContactLog(std::vector<std::string>& lines) : lines_(lines) {}
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  std::function<void(Collider&)> onEnter;

 private:
  void Write(const char* what, Collider& other) {
    lines_.push_back(Object().name.str() + " " + what + " " + other.Object().name.str());
    if (onEnter && std::string(what) == "enter") onEnter(other);
  }
  std::vector<std::string>& lines_;
};

// A player with its own capsule and a pickup trigger box reaching down to the floor's top, and an
// item drop: a rigid body with a small box, resting on the floor.
struct PickupWorld {
  PickupWorld() {
    for (int x = -2; x <= 12; ++x) t.CentredVoxel(x, 0, 0);  // top face at y = 0.5
    GameObject& playerObject = t.scene.CreateObject("player");
    playerObject.transform.position = {-10.0f, 1.5f, 0.0f};
    playerObject.AddComponent<CapsuleCollider>().height = 1.8f;
    pickup = &playerObject.AddComponent<BoxCollider>();
    pickup->size = {3.0f, 1.0f, 3.0f};
    pickup->center = {0.0f, -0.5f, 0.0f};  // y 0.5 to 1.5: touches the floor, does not reach into it
    pickup->isTrigger = true;
    playerLog = &playerObject.AddComponent<ContactLog>(lines);
    player = &playerObject;

    drop = &t.Body({5.0f, 0.625f, 0.0f}, 0.25f, false, "drop");
    drop->Object().AddComponent<ContactLog>(lines);
  }

  void MovePlayerTo(float x) {
    player->transform.position.x = x;
    t.Steps(3);
  }

  PhysicsTestScene t;
  std::vector<std::string> lines;
  GameObject* player = nullptr;
  BoxCollider* pickup = nullptr;
  ContactLog* playerLog = nullptr;
  RigidBody* drop = nullptr;
};

TEST(Triggers, EnterOnceExitOnceAndEnterAgain) {
  PickupWorld s;
  s.t.Steps(3);
  EXPECT_TRUE(s.lines.empty());
  s.MovePlayerTo(4.0f);  // the box reaches x 2.5 to 5.5: the drop is inside
  EXPECT_EQ(s.lines, (std::vector<std::string>{"player enter drop", "drop enter player"}));
  s.MovePlayerTo(4.2f);  // still inside: nothing new
  EXPECT_EQ(s.lines.size(), 2u);
  s.MovePlayerTo(0.0f);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"player enter drop", "drop enter player", "player exit drop",
                                               "drop exit player"}));
  s.lines.clear();
  s.MovePlayerTo(6.0f);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"player enter drop", "drop enter player"}));
  EXPECT_TRUE(s.drop->IsResting());  // the trigger never disturbed the drop
}

TEST(Triggers, AColliderThatLeavesEndsItsPairsQuietly) {
  struct Case {
    std::string name;
    std::function<void(PickupWorld&)> leave;
    std::function<void(PickupWorld&)> comeBack;  // empty: gone for good
  };
  const std::vector<Case> cases = {
      {"drop destroyed", [](PickupWorld& s) { s.t.scene.Destroy(s.drop->Object()); }, nullptr},
      {"drop's box disabled", [](PickupWorld& s) { s.drop->ShapeCollider()->SetEnabled(false); },
       [](PickupWorld& s) { s.drop->ShapeCollider()->SetEnabled(true); }},
      {"player destroyed", [](PickupWorld& s) { s.t.scene.Destroy(*s.player); }, nullptr},
      {"pickup trigger disabled", [](PickupWorld& s) { s.pickup->SetEnabled(false); },
       [](PickupWorld& s) { s.pickup->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickupWorld s;
    s.MovePlayerTo(5.0f);
    ASSERT_EQ(s.lines.size(), 2u);
    s.lines.clear();
    c.leave(s);
    s.t.Steps(5);  // frames end: a destroyed object is freed after the first
    EXPECT_TRUE(s.lines.empty()) << s.lines.front();
    EXPECT_EQ(s.t.World().TriggerOverlapCount(), 0u);
    if (c.comeBack) {
      c.comeBack(s);
      s.t.Steps(1);
      EXPECT_EQ(s.lines, (std::vector<std::string>{"player enter drop", "drop enter player"}));
    }
  }
}

TEST(Triggers, AListenerMayDestroyWhatItIsToldOf) {
  // The pickup: the player takes the drop the moment it enters; the drop is not told afterwards.
  PickupWorld s;
  s.playerLog->onEnter = [&](Collider& other) { s.t.scene.Destroy(other.Object()); };
  s.MovePlayerTo(5.0f);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"player enter drop"}));
  s.t.Steps(5);
  EXPECT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.t.World().RigidBodyCount(), 0u);
}

TEST(Triggers, TwoMovingTriggersAreOnePair) {
  PhysicsTestScene t;
  std::vector<std::string> lines;
  SphereCollider& a = t.Sphere({0.0f, 0.0f, 0.0f}, 1.0f);  // made first: told first
  a.Object().name = "a";
  a.isTrigger = true;
  a.Object().AddComponent<ContactLog>(lines);
  CapsuleCollider& b = t.Capsule({1.5f, 0.0f, 0.0f}, 0.6f, 3.0f);  // a reaches 1, b from 0.9
  b.Object().name = "b";
  b.isTrigger = true;
  b.Object().AddComponent<ContactLog>(lines);
  t.Steps(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a"}));
  EXPECT_EQ(t.World().TrackedTriggerCount(), 2u);
  EXPECT_EQ(t.World().TriggerOverlapCount(), 1u);
  b.Object().transform.position.x = 1.7f;  // 0.1 apart
  t.Steps(1);
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.back(), "b exit a");
}

TEST(Triggers, StaticTriggersAreNeverTracked) {
  PhysicsTestScene t;
  std::vector<std::string> lines;
  // A pond of 1,000 static trigger voxels with a box lying in it.
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      for (int z = 0; z < 10; ++z) t.Voxel(x, y, z).isTrigger = true;
    }
  }
  BoxCollider& box = t.MovingBox({5.0f, 5.0f, 5.0f}, glm::vec3(1.5f));
  box.Object().name = "box";
  box.Object().AddComponent<ContactLog>(lines);
  t.Steps(5);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(t.World().TrackedTriggerCount(), 0u);
  EXPECT_EQ(t.World().TriggerOverlapCount(), 0u);

  // A moving trigger in the pond hears of the voxels it reaches, and only those.
  SphereCollider& probe = t.Sphere({2.5f, 2.5f, 2.5f}, 0.4f);  // inside one cell
  probe.Object().name = "probe";
  probe.isTrigger = true;
  probe.Object().AddComponent<ContactLog>(lines);
  t.Steps(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"probe enter voxel"}));
  EXPECT_EQ(t.World().TrackedTriggerCount(), 1u);
  probe.Object().transform.position = {3.0f, 3.0f, 3.5f};  // on an edge of the next layer: four cells
  t.Steps(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "probe enter voxel"), 5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "probe exit voxel"), 1);
  EXPECT_EQ(t.World().TriggerOverlapCount(), 4u);
}

TEST(Triggers, ALayerRuleKeepsATriggerFromHearingOfThatLayer) {
  // A pickup box on layer 10 that reaches into a floor of voxels on layer 8, over a drop on layer 9.
  constexpr int kVoxels = 8;
  constexpr int kDrops = 9;
  constexpr int kPickup = 10;
  struct Case {
    std::string name;
    std::function<void(PhysicsWorld&)> rule;
    std::vector<std::string> heard;  // by the player, sorted
  };
  const std::vector<Case> cases = {
      {"every layer by default", [](PhysicsWorld&) {}, {"player enter drop", "player enter static box"}},
      {"voxels ignored", [](PhysicsWorld& w) { w.SetTriggerContact(kPickup, kVoxels, false); }, {"player enter drop"}},
      {"the same rule asked from the other side", [](PhysicsWorld& w) { w.SetTriggerContact(kVoxels, kPickup, false); },
       {"player enter drop"}},
      {"drops ignored", [](PhysicsWorld& w) { w.SetTriggerContact(kPickup, kDrops, false); },
       {"player enter static box"}},
      {"ignored, then heard again",
       [](PhysicsWorld& w) {
         w.SetTriggerContact(kPickup, kVoxels, false);
         w.SetTriggerContact(kPickup, kVoxels, true);
       },
       {"player enter drop", "player enter static box"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestScene t;
    std::vector<std::string> lines;
    for (int x = 0; x <= 10; ++x) t.CentredVoxel(x, 0, 0, kVoxels);  // top face at y = 0.5
    RigidBody& drop = t.Body({5.0f, 0.625f, 0.0f}, 0.25f, false, "drop");
    drop.Object().layer = kDrops;
    GameObject& player = t.scene.CreateObject("player");
    player.layer = kPickup;
    player.transform.position = {5.0f, 0.9f, 0.0f};
    auto& pickup = player.AddComponent<BoxCollider>();
    pickup.size = {1.0f, 1.0f, 0.5f};  // x 4.5 to 5.5, y from 0.4: into the voxel at x 5 alone
    pickup.isTrigger = true;
    player.AddComponent<ContactLog>(lines);
    c.rule(t.World());
    t.Steps(2);
    std::vector<std::string> heard;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(heard),
                 [](const std::string& line) { return line.starts_with("player "); });
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, c.heard);
  }
  PhysicsTestScene t;
  EXPECT_FALSE(t.World().SetTriggerContact(32, kVoxels, false));
  EXPECT_FALSE(t.World().SetTriggerContact(kPickup, -1, false));
  EXPECT_EQ(t.World().TriggerContactLayers(kPickup), kAllLayers);
  EXPECT_EQ(t.World().TriggerContactLayers(40), kAllLayers);
}

TEST(Triggers, ACrowdMovingThroughItselfHearsWhatAFreshComparisonSays) {
  // Spheres of radius 0.5, every other one a trigger, moved to new places each step, and now and
  // then one disabled, enabled again, or both at once. Each step's lines must be the exits and then the enters of
  // the pairs that changed (a pair has a trigger and overlaps), each in order of the pair, the
  // lower one told first: what comparing the step's pairs with the last step's gives.
  PhysicsTestScene t;
  std::vector<std::string> lines;
  constexpr int kCount = 24;
  std::vector<SphereCollider*> spheres;
  for (int i = 0; i < kCount; ++i) {
    SphereCollider& sphere = t.Sphere({0.0f, 0.0f, 0.0f}, 0.5f);
    sphere.Object().name = "s" + std::to_string(100 + i);  // made in order: the names sort as the ids
    sphere.isTrigger = i % 2 == 0;
    sphere.Object().AddComponent<ContactLog>(lines);
    spheres.push_back(&sphere);
  }
  uint32_t seed = 12345;
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
  };
  std::set<std::pair<int, int>> held;
  size_t changes = 0;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    if (step % 7 == 3) {
      // A sphere leaves or comes back: its pairs end quietly.
      SphereCollider& sphere = *spheres[static_cast<size_t>(step) % kCount];
      sphere.SetEnabled(!sphere.Enabled());
      if (!sphere.Enabled()) {
        std::erase_if(held, [&](const auto& pair) { return spheres[pair.first] == &sphere || spheres[pair.second] == &sphere; });
      }
    }
    if (step % 5 == 1) {
      // Off and on again between two steps: its pairs ended quietly, so those still there begin.
      SphereCollider& sphere = *spheres[static_cast<size_t>(step * 5) % kCount];
      if (sphere.Enabled()) {
        sphere.SetEnabled(false);
        sphere.SetEnabled(true);
        std::erase_if(held, [&](const auto& pair) { return spheres[pair.first] == &sphere || spheres[pair.second] == &sphere; });
      }
    }
    for (SphereCollider* sphere : spheres) sphere->Object().transform.position = {next(4.0f), next(2.0f), 0.0f};
    std::set<std::pair<int, int>> now;
    for (int a = 0; a < kCount; ++a) {
      for (int b = a + 1; b < kCount; ++b) {
        SphereCollider& first = *spheres[a];
        SphereCollider& second = *spheres[b];
        if (!first.Enabled() || !second.Enabled() || !(first.isTrigger || second.isTrigger)) continue;
        if (glm::distance(first.Object().transform.position, second.Object().transform.position) < 1.0f) now.insert({a, b});
      }
    }
    std::vector<std::string> expected;
    auto tell = [&](const std::pair<int, int>& pair, const char* what) {
      expected.push_back(spheres[pair.first]->Object().name.str() + " " + what + " " + spheres[pair.second]->Object().name.str());
      expected.push_back(spheres[pair.second]->Object().name.str() + " " + what + " " + spheres[pair.first]->Object().name.str());
    };
    for (const auto& pair : held) {
      if (!now.contains(pair)) tell(pair, "exit");
    }
    for (const auto& pair : now) {
      if (!held.contains(pair)) tell(pair, "enter");
    }
    held = now;
    changes += expected.size();
    lines.clear();
    t.Steps(1);
    ASSERT_EQ(lines, expected);
    ASSERT_EQ(t.World().TriggerOverlapCount(), held.size());
  }
  EXPECT_GT(changes, 200u);  // the crowd was dense enough to change many pairs every step
}

}  // namespace
}  // namespace vox
