#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/ControlFeed.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputBindings.h"
#include "engine/platform/sdl/SdlInput.h"
#include "platform/SdlEvents.h"

namespace vox {
namespace {

using test::ButtonEvent;
using test::FocusEvent;
using test::KeyEvent;
using test::MotionEvent;
using test::WheelEvent;

const char* kBindings = R"({
  "buttons": {"MouseL": ["mouse:left"], "Jump": ["key:Space", "mouse:middle"]},
  "axes": {"Horizontal": {"positive": ["key:D", "key:Right"], "negative": ["key:A", "key:Left"]},
           "Mouse X": {"motion": "mouse:x", "scale": 0.1},
           "Mouse Y": {"motion": "mouse:y", "scale": 0.1},
           "Mouse ScrollWheel": {"motion": "mouse:wheel", "scale": 0.5}}})";

class SdlInputTest : public ::testing::Test {
 protected:
  void Feed(const SDL_Event& event) { FeedInput(event, feed); }
  Input input;
  ControlFeed feed{InputBindings::FromJson(nlohmann::json::parse(kBindings)), input};
};

struct KeyStep {
  SDL_Keycode key;
  bool down;
};
struct KeyAxisCase {
  const char* what;
  std::vector<KeyStep> steps;
  float horizontal;
};

TEST_F(SdlInputTest, KeyAxisFollowsTheHeldKeys) {
  const KeyAxisCase cases[] = {
      {"positive key", {{SDLK_d, true}}, 1.0f},
      {"negative key", {{SDLK_a, true}}, -1.0f},
      {"both sides cancel", {{SDLK_d, true}, {SDLK_LEFT, true}}, 0.0f},
      {"released", {{SDLK_d, true}, {SDLK_d, false}}, 0.0f},
      {"a second key of the same side still holds it", {{SDLK_d, true}, {SDLK_RIGHT, true}, {SDLK_d, false}}, 1.0f},
      {"the other side once one side lets go", {{SDLK_d, true}, {SDLK_a, true}, {SDLK_d, false}}, -1.0f},
      {"an unbound key changes nothing", {{SDLK_a, true}, {SDLK_q, true}}, -1.0f},
  };
  for (const KeyAxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    feed.ReleaseAll();
    for (const KeyStep& step : c.steps) Feed(KeyEvent(step.key, step.down));
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
  }
}

TEST_F(SdlInputTest, AButtonIsHeldWhileAnyOfItsControlsIs) {
  Feed(KeyEvent(SDLK_SPACE, true));
  input.EndFrame();
  Feed(ButtonEvent(SDL_BUTTON_MIDDLE, true));
  Feed(KeyEvent(SDLK_SPACE, false));
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButtonDown("Jump")) << "it never went up";
  Feed(ButtonEvent(SDL_BUTTON_MIDDLE, false));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_TRUE(input.GetButtonUp("Jump"));
}

// A tap quicker than a frame (down and up between two polls) is still that frame's press and
// release, and the next frame has neither.
TEST_F(SdlInputTest, ATapInsideOneFrameIsStillAPress) {
  input.EndFrame();
  Feed(KeyEvent(SDLK_SPACE, true));
  Feed(KeyEvent(SDLK_SPACE, false));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  input.EndFrame();
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  EXPECT_FALSE(input.GetButtonUp("Jump"));
}

TEST_F(SdlInputTest, KeyRepeatsAreNotPresses) {
  Feed(KeyEvent(SDLK_SPACE, true));
  Feed(KeyEvent(SDLK_SPACE, false));
  Feed(KeyEvent(SDLK_SPACE, true, /*repeat=*/1));
  EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(SdlInputTest, MouseAxesAreThisFramesMotionTimesTheScaleWithUpPositive) {
  feed.BeginFrame();
  Feed(MotionEvent(10, -4));  // right and up: SDL counts y downwards
  Feed(MotionEvent(5, 24));
  Feed(WheelEvent(1));
  Feed(WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED));
  Feed(WheelEvent(2));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 1.0f);

  feed.BeginFrame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(SdlInputTest, ValuesSetDirectlyStayUntilABoundControlChanges) {
  // A bot or the touch controls set the same names; the shell's frame start leaves them alone.
  input.SetAxis("Horizontal", 0.5f);
  input.SetButton("MouseL", true);
  feed.BeginFrame();
  Feed(MotionEvent(3, 3));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(input.GetButton("MouseL"));
}

TEST_F(SdlInputTest, LosingTheFocusReportsItAndLetsGoOfEveryControl) {
  EXPECT_TRUE(input.HasFocus());
  Feed(KeyEvent(SDLK_d, true));
  Feed(ButtonEvent(SDL_BUTTON_LEFT, true));
  Feed(FocusEvent(false));
  EXPECT_FALSE(input.HasFocus());
  EXPECT_EQ(input.FocusReports(), 1u);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(input.GetButton("MouseL"));

  Feed(FocusEvent(true));
  EXPECT_TRUE(input.HasFocus());
  EXPECT_EQ(input.FocusReports(), 2u);
  Feed(KeyEvent(SDLK_d, true));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f) << "a key pressed again counts again";
}

}  // namespace
}  // namespace vox
