// Trigger notifications: enter and exit once each, both objects told, pairs of moving triggers,
// colliders that leave or die, and static triggers that cost nothing.
#include <algorithm>
#include <functional>
#include <string>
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

}  // namespace
}  // namespace vox
