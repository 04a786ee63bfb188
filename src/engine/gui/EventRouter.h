#pragma once
// Where each event of the window goes: the gui, the game's input layer (through the ControlFeed
// and its bindings), the touch controls (TouchPointers), or several of them. The window's shell
// hands it every event it polls; a test pushes real SDL events and polls them into it the same way.
//
// Mouse and keys (PointerCapture decides while the game may hold the pointer): a held pointer
// sends the mouse to the game alone; a free one sends its motion to the gui alone; a press on a
// window of the gui (a slot clicked or dragged) is not also a hit, while every release reaches the
// game, so nothing it holds sticks; keys go to both.
//
// Fingers: an SDL finger event (normalized 0..1) becomes a pointer in window pixels. A finger that
// goes down on a window of the gui (Gui::WindowAt: the toolbar, the inventory) belongs to the gui
// to its end; any other is offered to the touch controls. SDL also makes mouse events out of a
// phone's touches (`which` == SDL_TOUCH_MOUSEID): those go to the gui alone, so the gui is tapped
// like it is clicked, and never reach the game's "mouse:left".
//
// Touch mode (--touch on a desktop, or a touch screen): the pointer is never held, and the mouse
// reaches the gui alone (the window asks SDL to make finger events of its left button, which then
// drive the touch controls); the wheel still turns the toolbar, keys still work.
//
// While the game is paused the game's input layer hears only the pause key (Escape) and the
// window's own events, so nothing moves, turns or hits behind the pause menu.
//
// When the window loses the focus every finger is let go (its owner hears it go up).
#include <cstdint>
#include <set>

#include <SDL.h>

#include "engine/platform/sdl/PointerCapture.h"

namespace vox {

class ControlFeed;
class Gui;
class TouchPointers;

class EventRouter {
 public:
  EventRouter(Gui& gui, ControlFeed& feed, TouchPointers& touches) : gui_(gui), feed_(feed), touches_(touches) {}

  void SetTouchMode(bool touch);
  bool TouchMode() const { return touchMode_; }
  // The window's size in event pixels, for finger positions (and the controls' layout).
  void SetScreenSize(int width, int height);
  // Each frame: whether the game would like the pointer held for looking (never in touch mode).
  void SetPointerWanted(bool wanted);
  bool PointerCaptured() const { return pointer_.Captured(); }
  void SetGamePaused(bool paused) { paused_ = paused; }

  void Route(const SDL_Event& event);

  // The id of a finger as the touch controls know it: its device and its number on that device.
  static int64_t FingerId(const SDL_TouchFingerEvent& finger);

 private:
  void RouteFinger(const SDL_Event& event);
  void RouteDevices(const SDL_Event& event);
  // Hands the event to the game's input layer, unless the pause holds it back.
  void FeedGame(const SDL_Event& event);

  Gui& gui_;
  ControlFeed& feed_;
  TouchPointers& touches_;
  PointerCapture pointer_;
  bool touchMode_ = false;
  bool paused_ = false;
  float width_ = 0.0f;
  float height_ = 0.0f;
  std::set<int64_t> guiFingers_;  // fingers that went down on a window of the gui
};

}  // namespace vox
