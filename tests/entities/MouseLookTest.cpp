/*
 * Turns a character and a camera with made-up mouse motion and checks where they end up facing:
 * yaw goes to the character, tilt to the camera. A frame puts the two mouse axes into an Input and
 * passes it with a frame time to LookRotation, which moves target rotations and then brings the
 * transforms to them, at once or part of the way. Init has to run before the first frame, since it
 * takes the targets from the current rotations. Angles are read back from the rotated forward
 * vector. The clamp is also called on its own with hand-made quaternions.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/entities/MouseLook.h"

namespace vox {
namespace {

// Yaw and tilt are both measured from +z, so an identity rotation reads as 0 and 0.
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Degrees above the horizon that a rotation's forward points.
float PitchUp(const glm::quat& rotation) {
  // Rounding can push y slightly past 1, where asin gives NaN, hence the clamp. The result stays
  // within 90 degrees either way, so a tilt of 120 reads as 60.
  return glm::degrees(std::asin(std::clamp((glm::normalize(rotation) * kForward).y, -1.0f, 1.0f)));
}

// Degrees from forward towards right about the vertical.
float YawRight(const glm::quat& rotation) {
  const glm::vec3 f = glm::normalize(rotation) * kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

class MouseLookTest : public ::testing::Test {
 protected:
  // One frame of mouse motion through LookRotation.
  void Frame(float mouseX, float mouseY, float deltaTime = 0.02f) {
    // Both axes are written every time, so motion from an earlier frame cannot carry over into
    // this one.
    input.SetAxis("Mouse X", mouseX);
    input.SetAxis("Mouse Y", mouseY);
    look.LookRotation(character, camera, input, deltaTime);
  }
  Input input;
  MouseLook look;
  Transform character;
  Transform camera;
};

struct TiltCase {
  const char* what;
  std::vector<float> mouseY;  // one frame each; 2 degrees per unit by default
  float pitchUp;
};

// At 2 degrees per unit, 50 up is 100, held at 90, and 50 down from there gives -10; without
// holding the target it would give 0. The flick goes from 80 to 230 degrees, past the half turn,
// where a plain angle would read as pointing down.
TEST_F(MouseLookTest, TiltStopsAtNinetyDegreesAboveAndBelow) {
  const TiltCase cases[] = {
      {"a little up", {15.0f}, 30.0f},
      {"a little down", {-15.0f}, -30.0f},
      {"far up stops straight up", {100.0f}, 90.0f},
      {"far down stops straight down", {-100.0f}, -90.0f},
      {"up in small steps stops too", {20.0f, 20.0f, 20.0f}, 90.0f},
      {"the limit holds: coming back starts from it", {50.0f, -50.0f}, -10.0f},
      {"a fast flick past the half turn stays up", {40.0f, 75.0f}, 90.0f},
      {"a huge flick down stays down", {-10000.0f}, -90.0f},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The character needs no reset: the horizontal axis is 0 in these cases, so it does not turn.
    look = MouseLook{};
    camera = Transform{};
    look.Init(character, camera);
    for (float y : c.mouseY) Frame(0.0f, y);
    EXPECT_NEAR(PitchUp(camera.rotation), c.pitchUp, 0.01f);
    // The clamp works on a quaternion scaled to w = 1, which at 90 degrees is about 1.41 long, so
    // it has to be normalized before it reaches the transform.
    EXPECT_NEAR(glm::length(camera.rotation), 1.0f, 1e-5f) << "a transform gets a unit rotation";
  }
}

TEST_F(MouseLookTest, WithoutTheClampTheTiltGoesOver) {
  look.clampVerticalRotation = false;
  look.Init(character, camera);
  Frame(0.0f, 30.0f);
  Frame(0.0f, 30.0f);
  // 120 degrees up is over the top: forward points 60 degrees above the horizon, backwards.
  EXPECT_NEAR(PitchUp(camera.rotation), 60.0f, 0.01f);
  // The height alone cannot tell 120 degrees from 60; the backward z does.
  EXPECT_LT((camera.rotation * kForward).z, 0.0f);
}

TEST_F(MouseLookTest, YawAccumulatesOnTheBodyAndTiltStaysOnTheCamera) {
  look.Init(character, camera);
  Frame(10.0f, 0.0f);
  Frame(10.0f, 5.0f);
  Frame(-5.0f, 0.0f);
  // 20 + 20 - 10 degrees. The 10 degrees of tilt from the middle frame must show on the camera
  // only.
  EXPECT_NEAR(YawRight(character.rotation), 30.0f, 0.01f);
  EXPECT_NEAR(PitchUp(character.rotation), 0.0f, 0.01f);
  EXPECT_NEAR(PitchUp(camera.rotation), 10.0f, 0.01f);
  EXPECT_NEAR(YawRight(camera.rotation), 0.0f, 0.01f);
}

TEST_F(MouseLookTest, InitStartsFromTheCurrentRotations) {
  character.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  look.Init(character, camera);
  Frame(5.0f, 0.0f);
  // 90 degrees from before Init plus 10 from the mouse; targets starting at identity would give
  // 10.
  EXPECT_NEAR(YawRight(character.rotation), 100.0f, 0.01f);
}

struct SmoothCase {
  const char* what;
  bool smooth;
  float deltaTime;
  float yawRight;  // after one frame of 45 units of "Mouse X" (90 degrees)
};

// Half of the way in 0.1 s means smoothTime x 0.1 = 0.5, a smoothTime of 5. At 0.5 s the same
// product is 2.5 and has to be held at 1, or the view would overshoot.
TEST_F(MouseLookTest, SmoothOffSetsTheTargetsAndSmoothOnGoesPartWay) {
  const SmoothCase cases[] = {
      {"smooth off: at once", false, 0.1f, 90.0f},
      {"smooth on: smoothTime x frame time of the way", true, 0.1f, 45.0f},
      {"smooth on, a long frame: no further than the target", true, 0.5f, 90.0f},
  };
  for (const SmoothCase& c : cases) {
    SCOPED_TRACE(c.what);
    look = MouseLook{};
    look.smooth = c.smooth;
    character = Transform{};
    look.Init(character, camera);
    Frame(45.0f, 0.0f, c.deltaTime);
    EXPECT_NEAR(YawRight(character.rotation), c.yawRight, 0.01f);
    // Only the transform lags; the target already holds the full turn, so later frames can close
    // the gap.
    EXPECT_NEAR(YawRight(look.m_CharacterTargetRot), 90.0f, 0.01f) << "the target turns the whole way";
  }
}

TEST_F(MouseLookTest, LockCursorOffDoesNothingAndSetCursorLockSwitchesTheTurn) {
  look.Init(character, camera);
  look.lockCursor = false;
  Frame(10.0f, 10.0f);
  EXPECT_EQ(character.rotation, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(camera.rotation, glm::quat(1, 0, 0, 0));
  // The targets must stay put too, or motion made while the cursor is free would be stored up and
  // released on the next lock. The 20 degrees at the end come from the last frame alone.
  EXPECT_EQ(look.m_CharacterTargetRot, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(look.m_CameraTargetRot, glm::quat(1, 0, 0, 0));

  look.SetCursorLock(false);
  EXPECT_FALSE(look.lockCursor);
  Frame(10.0f, 0.0f);
  EXPECT_EQ(character.rotation, glm::quat(1, 0, 0, 0)) << "an open panel stops the turn";

  look.SetCursorLock(true);
  EXPECT_TRUE(look.lockCursor);
  Frame(10.0f, 0.0f);
  EXPECT_NEAR(YawRight(character.rotation), 20.0f, 0.01f) << "the view turns again";
}

// A NaN that got into the accumulated targets would stay there for good, so the second, ordinary
// frame shows whether the first left them intact.
TEST_F(MouseLookTest, ANonFiniteAxisDoesNotTurnTheView) {
  look.Init(character, camera);
  Frame(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
  Frame(5.0f, 5.0f);
  EXPECT_NEAR(YawRight(character.rotation), 10.0f, 0.01f);
  EXPECT_NEAR(PitchUp(camera.rotation), 10.0f, 0.01f);
}

TEST(MouseLookClamp, ScalesToWOneAndHoldsTheTiltAboutX) {
  const MouseLook look;
  // 120 degrees about x, at twice unit length: held at 90, w = 1, x = tan(45 degrees).
  const glm::quat tilted = 2.0f * glm::angleAxis(glm::radians(120.0f), glm::vec3(1, 0, 0));
  // The ratio x / w is the tangent of half the tilt: tan(60 degrees) = 1.73 here, cut to tan(45
  // degrees) = 1. Twice the length cancels out of the ratio.
  const glm::quat held = look.ClampRotationAroundXAxis(tilted);
  EXPECT_FLOAT_EQ(held.w, 1.0f);
  EXPECT_NEAR(held.x, 1.0f, 1e-5f);
  // Within the limits the tilt is kept; y and z are scaled with the rest.
  const glm::quat within = look.ClampRotationAroundXAxis(glm::quat(0.5f, 0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(within.w, 1.0f);
  // Dividing by w = 0.5 doubles the parts: 0.1 becomes 0.2, a tilt of about 23 degrees, well
  // inside the limit.
  EXPECT_NEAR(within.x, 0.2f, 1e-6f);
  EXPECT_NEAR(within.y, 0.4f, 1e-6f);
  EXPECT_NEAR(within.z, 0.6f, 1e-6f);
  // A half turn has no finite ratio to w: it counts as 180 degrees, without NaN.
  const glm::quat half = look.ClampRotationAroundXAxis(glm::quat(0.0f, -1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(half.w, 1.0f);
  // The sign of x is kept, so the half turn is held at -90 degrees, not +90.
  EXPECT_NEAR(half.x, -1.0f, 1e-5f);
  EXPECT_EQ(half.y, 0.0f);
}

}  // namespace
}  // namespace vox
