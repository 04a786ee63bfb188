/*
 * Translates one SDL event into calls on the feed: named controls pressed or released, axis
 * movements, or a focus report. Buttons and keys share one path through Set, which drops controls
 * without a name.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <string>

#include "engine/platform/ControlFeed.h"

namespace vox {

namespace {
std::string MouseControl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "mouse:left";
    case SDL_BUTTON_RIGHT: return "mouse:right";
    case SDL_BUTTON_MIDDLE: return "mouse:middle";
    // Other buttons, such as the side ones, get an empty name and so never reach the feed.
    default: return "";
  }
}

void Set(ControlFeed& feed, const std::string& control, bool down) {
  if (control.empty()) return;
  if (down) {
    feed.Press(control);
  } else {
    feed.Release(control);
  }
}
}  // namespace

void FeedInput(const SDL_Event& event, ControlFeed& feed) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Set(feed, MouseControl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends further key-down events with repeat set; only the first press and the
      // release pass.
      if (event.key.repeat == 0) {
        Set(feed, std::string("key:") + SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL counts y downwards.
      if (event.motion.xrel != 0) feed.Move("mouse:x", static_cast<float>(event.motion.xrel));
      if (event.motion.yrel != 0) feed.Move("mouse:y", -static_cast<float>(event.motion.yrel));
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its sign reversed, so y = -1 becomes 1 notch here, the same as an
      // unflipped 1.
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0) feed.Move("mouse:wheel", static_cast<float>(notches));
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) feed.ReportFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed.ReportFocus(false);
      break;
    default:
      break;
  }
}

}  // namespace vox
