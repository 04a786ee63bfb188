#include "engine/gui/EventRouter.h"

#include <glm/vec2.hpp>

#include "engine/gui/Gui.h"
#include "engine/platform/TouchPointers.h"
#include "engine/platform/sdl/SdlInput.h"

namespace vox {

namespace {

bool IsMouseEvent(Uint32 type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEWHEEL;
}

Uint32 MouseOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: return event.motion.which;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.which;
    case SDL_MOUSEWHEEL: return event.wheel.which;
    default: return 0;
  }
}

}  // namespace

void EventRouter::SetTouchMode(bool touch) {
  touchMode_ = touch;
  if (touch) pointer_.SetWanted(false);
}

void EventRouter::SetScreenSize(int width, int height) {
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  touches_.SetScreenSize(glm::vec2(width_, height_));
}

void EventRouter::SetPointerWanted(bool wanted) { pointer_.SetWanted(wanted && !touchMode_); }

int64_t EventRouter::FingerId(const SDL_TouchFingerEvent& finger) {
  // Unsigned arithmetic: the ids are any 64-bit values (the mouse's device is -1).
  const uint64_t mixed = static_cast<uint64_t>(finger.touchId) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(finger.fingerId);
  return static_cast<int64_t>(mixed);
}

void EventRouter::Route(const SDL_Event& event) {
  if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
    RouteFinger(event);
    return;
  }
  if (IsMouseEvent(event.type) && MouseOf(event) == SDL_TOUCH_MOUSEID) {
    gui_.ProcessEvent(event);
    return;
  }
  if (IsMouseEvent(event.type) && touchMode_) {
    gui_.ProcessEvent(event);
    if (event.type == SDL_MOUSEWHEEL && !gui_.WantsMouse()) FeedGame(event);
    return;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    guiFingers_.clear();
    touches_.CancelAll();
  }
  RouteDevices(event);
}

void EventRouter::RouteFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  const int64_t id = FingerId(finger);
  const glm::vec2 position(finger.x * width_, finger.y * height_);
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (gui_.WindowAt(position.x, position.y)) {
        guiFingers_.insert(id);
        touches_.Up(id, position);  // a finger whose up was lost
      } else {
        guiFingers_.erase(id);
        touches_.Down(id, position);
      }
      break;
    case SDL_FINGERMOTION:
      if (!guiFingers_.contains(id)) touches_.Move(id, position);
      break;
    default:
      if (guiFingers_.erase(id) == 0) touches_.Up(id, position);
      break;
  }
}

void EventRouter::RouteDevices(const SDL_Event& event) {
  const EventRoute route = pointer_.Route(event);
  if (route.toGui) gui_.ProcessEvent(event);
  // A press on a window of the gui (a slot being clicked or dragged) is not also a hit. Its release
  // still reaches the game: a button pressed over the world and let go over a window is let go
  // there too (the release of a button the game does not hold changes nothing).
  const bool pressOnGui = event.type == SDL_MOUSEBUTTONDOWN && !pointer_.Captured() && gui_.WantsMouse();
  if (route.toGame && !pressOnGui) FeedGame(event);
}

void EventRouter::FeedGame(const SDL_Event& event) {
  const bool pauseKey = (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_ESCAPE;
  if (!paused_ || pauseKey || event.type == SDL_WINDOWEVENT) FeedInput(event, feed_);
}

}  // namespace vox
