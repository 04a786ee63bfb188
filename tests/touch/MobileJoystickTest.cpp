// The floating joystick on its own scene, driven through the touch pointers as a finger would:
// what it publishes on the virtual axes while pressed, dragged, released and gliding home, and
// how activation registers and replaces its axes.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/TouchPointers.h"
#include "game/touch/MobileJoystick.h"

namespace vox {
namespace {

// Drives one joystick component in an otherwise bare scene by feeding finger positions to
// TouchPointers, stepping frames and reading the axes back from Input. The fixture builds the
// object inactive, so a test can still change the component's settings before Activate registers
// the axes. Presses and lifts act through the pointers at once, while the knob travels over the
// following frames, which is why the tests run a batch of frames before reading a settled value.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kScreenHeight = 720.0f;
// Where the finger lands, in window pixels (y down).
const glm::vec2 kTouch(300.0f, 400.0f);

class TouchJoystick : public ::testing::Test {
 protected:
  // The object is deactivated before the component is added, so area and rest position are in
  // place when the first activation happens.
  void SetUp() override {
    TouchPointers::Of(scene_).SetScreenSize({1280.0f, kScreenHeight});
    object_ = &scene_.CreateObject("MobileJoystick");
    object_->SetActive(false);
    joystick_ = &object_->AddComponent<MobileJoystick>();
    joystick_->area = UIRect{0.0f, 0.0f, 640.0f, kScreenHeight};
    joystick_->SetRestPosition(glm::vec3(160.0f, 160.0f, 0.0f));
  }
  // Runs one frame as well, so the joystick has been through a scene step before a finger lands.
  void Activate() {
    object_->SetActive(true);
    Frame();
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) scene_.RunFrame(kFrame);
  }
  Input& input() { return Input::Of(scene_); }
  float Horizontal() { return input().GetAxis("Horizontal"); }
  float Vertical() { return input().GetAxis("Vertical"); }
  TouchPointers& fingers() { return TouchPointers::Of(scene_); }
  // `right` and `up` from the touch point, in screen units.
  void DragTo(float right, float up) { fingers().Move(1, kTouch + glm::vec2(right, -up)); }

  Scene scene_;
  GameObject* object_ = nullptr;
  MobileJoystick* joystick_ = nullptr;
};

TEST_F(TouchJoystick, PublishesTheKnobOffsetOverItsRange) {
  Activate();
  struct Case {
    const char* name;
    float right, up;
    float horizontal, vertical;
  };
  // The range is 100 units. 60 right and 80 up has length 100 and gives 0.6 and 0.8; 120 and 160
  // has length 200, so it is cut back to the same point.
  const Case cases[] = {
      {"press and hold without moving", 0.0f, 0.0f, 0.0f, 0.0f},
      {"250 right holds the knob at the range", 250.0f, 0.0f, 1.0f, 0.0f},
      {"60 right and 80 up", 60.0f, 80.0f, 0.6f, 0.8f},
      {"120 right and 160 up: the same direction at length 1", 120.0f, 160.0f, 0.6f, 0.8f},
      {"down and left are negative", -30.0f, -40.0f, -0.3f, -0.4f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(fingers().Down(1, kTouch)) << c.name;
    // The touch lands 140 units to the right of the rest position, more than the whole range, so a
    // 0 here shows that the offset is measured from the touch point and not from rest.
    EXPECT_EQ(Horizontal(), 0.0f) << c.name << ": the press itself publishes 0";
    EXPECT_EQ(Vertical(), 0.0f) << c.name;
    DragTo(c.right, c.up);
    Frame(30);  // half a second: the knob has long reached the finger
    EXPECT_NEAR(Horizontal(), c.horizontal, 1e-4f) << c.name;
    EXPECT_NEAR(Vertical(), c.vertical, 1e-4f) << c.name;
    const glm::vec3 offset = joystick_->knob - joystick_->m_TouchPos;
    EXPECT_LE(std::hypot(offset.x, offset.y), 100.0f + 1e-3f) << c.name;
    fingers().Up(1, kTouch);
    // Gives the knob time to get home, so the next case starts from rest with finger 1 free again.
    Frame(30);
    EXPECT_EQ(Horizontal(), 0.0f) << c.name << ": at rest again";
    EXPECT_EQ(Vertical(), 0.0f) << c.name;
  }
}

TEST_F(TouchJoystick, APressAndReleaseWithoutMovingPublishesZeroThroughout) {
  Activate();
  fingers().Down(1, kTouch);
  for (int i = 0; i < 10; ++i) {
    Frame();
    ASSERT_EQ(Horizontal(), 0.0f);
    ASSERT_EQ(Vertical(), 0.0f);
  }
  fingers().Up(1, kTouch);
  for (int i = 0; i < 30; ++i) {
    Frame();
    ASSERT_EQ(Horizontal(), 0.0f);
    ASSERT_EQ(Vertical(), 0.0f);
  }
}

TEST_F(TouchJoystick, AfterReleaseTheAxesHoldUntilTheKnobIsWithinOneUnitOfRest) {
  Activate();
  fingers().Down(1, kTouch);
  DragTo(250.0f, 0.0f);
  Frame(30);
  ASSERT_NEAR(Horizontal(), 1.0f, 1e-4f);
  fingers().Up(1, kTouch);
  int glidingFrames = 0;
  // Ends when the joystick drops its drag flag; the limit of 60 frames keeps a knob that never
  // arrives from hanging the test.
  for (int i = 0; i < 60 && joystick_->onJoystickDrag; ++i) {
    Frame();
    const float fromRest = std::hypot(joystick_->knob.x - joystick_->m_StartPos.x, joystick_->knob.y - joystick_->m_StartPos.y);
    if (fromRest > 1.0f) {
      ++glidingFrames;
      EXPECT_NEAR(Horizontal(), 1.0f, 1e-4f) << "still gliding, " << fromRest << " from rest";
      EXPECT_TRUE(joystick_->onJoystickDrag);
    } else {
      EXPECT_EQ(Horizontal(), 0.0f) << "within a unit of rest";
      EXPECT_EQ(Vertical(), 0.0f);
    }
  }
  // Without this count, a knob that snapped straight to rest would pass the loop without the
  // gliding branch ever being checked.
  EXPECT_GT(glidingFrames, 0) << "the knob jumped home";
  EXPECT_FALSE(joystick_->onJoystickDrag);
  // Exact equality: the knob has to land on the rest position itself, not merely within the last
  // unit.
  EXPECT_EQ(joystick_->knob, joystick_->m_StartPos);
}

TEST_F(TouchJoystick, OnlyHorizontalNeitherRegistersNorWritesTheVerticalAxis) {
  joystick_->axesToUse = AxisOption::OnlyHorizontal;
  Activate();
  EXPECT_TRUE(input().IsVirtualAxisRegistered("Horizontal"));
  EXPECT_FALSE(input().IsVirtualAxisRegistered("Vertical"));
  // The joystick's share is added to this value, so anything it wrote to the vertical axis would
  // show as a change from 0.25.
  input().SetAxis("Vertical", 0.25f);  // a key's value stays the only one
  fingers().Down(1, kTouch);
  DragTo(60.0f, 80.0f);
  Frame(30);
  // 60 of 100 units gives 0.6; the 80 units upward neither reach an axis nor shorten the
  // horizontal part.
  EXPECT_NEAR(Horizontal(), 0.6f, 1e-4f) << "the knob moves along x alone";
  EXPECT_EQ(Vertical(), 0.25f);
  EXPECT_EQ(joystick_->y, 0.0f);
}

TEST_F(TouchJoystick, ActivationReplacesTheAxesAndDeactivationRemovesThem) {
  // Someone else's axis of the same name is replaced, not added to.
  VirtualAxis other(input(), "Horizontal");
  other.Update(0.5f);
  Activate();
  EXPECT_FALSE(other.IsRegistered());
  // The replaced object still exists and can be updated, but its value must no longer reach the
  // input.
  other.Update(0.9f);
  EXPECT_EQ(Horizontal(), 0.0f) << "the replaced axis still writes";

  fingers().Down(1, kTouch);
  DragTo(250.0f, 0.0f);
  Frame(30);
  ASSERT_NEAR(Horizontal(), 1.0f, 1e-4f);
  // Hidden in the middle of a full drag, so the axis stands at 1 at the moment it is removed.
  object_->SetActive(false);
  EXPECT_FALSE(input().IsVirtualAxisRegistered("Horizontal"));
  EXPECT_FALSE(input().IsVirtualAxisRegistered("Vertical"));
  EXPECT_EQ(Horizontal(), 0.0f) << "a hidden joystick still pushes";
  fingers().Up(1, kTouch);  // lifted while hidden: never heard

  Activate();
  EXPECT_TRUE(input().IsVirtualAxisRegistered("Horizontal"));
  EXPECT_TRUE(input().IsVirtualAxisRegistered("Vertical"));
  // Finger 1 was lifted while the joystick was hidden, so the press must have been forgotten by
  // other means, or the joystick would still count itself as held.
  EXPECT_FALSE(joystick_->onTouch);
  ASSERT_TRUE(fingers().Down(2, kTouch));
  // Moves finger 1, which is no longer down; only finger 2, moved next, may steer. Its 250 units
  // to the left are cut to the range and give -1.
  DragTo(0.0f, 0.0f);
  fingers().Move(2, kTouch + glm::vec2(-250.0f, 0.0f));
  Frame(30);
  EXPECT_NEAR(Horizontal(), -1.0f, 1e-4f) << "the new axes do not work";
}

TEST_F(TouchJoystick, KeysAndTheJoystickAddUp) {
  Activate();
  input().SetAxis("Vertical", 1.0f);  // W held
  fingers().Down(1, kTouch);
  DragTo(60.0f, 0.0f);
  Frame(30);
  EXPECT_NEAR(Horizontal(), 0.6f, 1e-4f);
  // The drag is purely sideways, so the joystick adds 0 to the key's 1; a joystick that overwrote
  // the axis would leave 0 here.
  EXPECT_NEAR(Vertical(), 1.0f, 1e-4f);
}

TEST_F(TouchJoystick, AFingerOutsideItsAreaIsNotTaken) {
  Activate();
  // The area ends at x = 640, so a press at 900 finds no taker, and moving the same finger
  // afterwards must not start a drag either.
  EXPECT_FALSE(fingers().Down(1, glm::vec2(900.0f, 400.0f)));
  fingers().Move(1, glm::vec2(1100.0f, 400.0f));
  Frame(10);
  EXPECT_EQ(Horizontal(), 0.0f);
  EXPECT_FALSE(joystick_->onJoystickDrag);
}

}  // namespace
}  // namespace vox
