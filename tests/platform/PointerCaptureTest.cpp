#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/sdl/PointerCapture.h"
#include "platform/SdlEvents.h"

namespace vox {
namespace {

using test::ButtonEvent;
using test::FocusEvent;
using test::KeyEvent;
using test::MotionEvent;

constexpr EventRoute kBoth{true, true};
constexpr EventRoute kGui{true, false};
constexpr EventRoute kGame{false, true};
constexpr EventRoute kNowhere{false, false};

// One step of a session: the game's wish for the frame, or an event and where it must go; then
// whether the pointer is held.
struct Step {
  const char* what;
  std::optional<bool> wanted;
  SDL_Event event;
  EventRoute route;
  bool capturedAfter;
};

Step Want(const char* what, bool wanted, bool capturedAfter) { return {what, wanted, {}, {}, capturedAfter}; }
Step Send(const char* what, const SDL_Event& event, EventRoute route, bool capturedAfter) {
  return {what, std::nullopt, event, route, capturedAfter};
}

void Play(const std::vector<Step>& steps) {
  PointerCapture pointer;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.wanted) {
      pointer.SetWanted(*step.wanted);
    } else {
      const EventRoute route = pointer.Route(step.event);
      EXPECT_EQ(route.toGui, step.route.toGui);
      EXPECT_EQ(route.toGame, step.route.toGame);
    }
    EXPECT_EQ(pointer.Captured(), step.capturedAfter);
  }
}

TEST(PointerCapture, OnTheLoginScreenThePointerStaysFreeAndMotionDoesNotLook) {
  Play({
      Send("motion reaches the gui only", MotionEvent(4, 4), kGui, false),
      Send("a click reaches both", ButtonEvent(SDL_BUTTON_LEFT, true), kBoth, false),
      Send("its release too", ButtonEvent(SDL_BUTTON_LEFT, false), kBoth, false),
      Send("Escape reaches both", KeyEvent(SDLK_ESCAPE, true), kBoth, false),
  });
}

TEST(PointerCapture, PlayingHoldsThePointerUntilEscapeAndAClickTakesItBackWithoutAHit) {
  Play({
      Want("login done", true, true),
      Send("motion looks", MotionEvent(4, 4), kGame, true),
      Send("a click is a hit", ButtonEvent(SDL_BUTTON_LEFT, true), kGame, true),
      Send("its release too", ButtonEvent(SDL_BUTTON_LEFT, false), kGame, true),
      Send("keys reach both", KeyEvent(SDLK_w, true), kBoth, true),
      Send("Escape gives the pointer back", KeyEvent(SDLK_ESCAPE, true), kBoth, false),
      Want("still playing", true, false),
      Send("motion no longer looks", MotionEvent(4, 4), kGui, false),
      Send("the click that takes it back", ButtonEvent(SDL_BUTTON_RIGHT, true), kNowhere, true),
      Send("other buttons' releases go on", ButtonEvent(SDL_BUTTON_LEFT, false), kGame, true),
      Send("and that click's release", ButtonEvent(SDL_BUTTON_RIGHT, false), kNowhere, true),
      Send("the next click is a hit again", ButtonEvent(SDL_BUTTON_RIGHT, true), kGame, true),
  });
}

TEST(PointerCapture, LosingTheFocusGivesThePointerBack) {
  Play({
      Want("playing", true, true),
      Send("focus lost", FocusEvent(false), kBoth, false),
      Send("focus back by the window manager", FocusEvent(true), kBoth, false),
      Send("a click in the window takes it", ButtonEvent(SDL_BUTTON_LEFT, true), kNowhere, true),
  });
}

TEST(PointerCapture, APanelFreesThePointerAndClosingItHoldsItAgain) {
  Play({
      Want("playing", true, true),
      Send("Escape", KeyEvent(SDLK_ESCAPE, true), kBoth, false),
      Want("a panel opens", false, false),
      Send("a click on the panel reaches both", ButtonEvent(SDL_BUTTON_LEFT, true), kBoth, false),
      Send("its release", ButtonEvent(SDL_BUTTON_LEFT, false), kBoth, false),
      Want("the panel closes", true, true),
      Want("the next frame", true, true),
  });
}

}  // namespace
}  // namespace vox
