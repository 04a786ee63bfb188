#pragma once
// When the desktop window holds the mouse pointer for looking around, and which events go to the
// gui and which to the game's input because of it. No window needed: the shell applies Captured()
// to the window (SdlWindow::CapturePointer) after handing the frame's events through Route.
//
// The app says each frame whether the game wants the pointer (playing, no panel open). The pointer
// is taken whenever the game starts wanting it; Escape or the window losing the focus gives it back;
// a click in the window while the game still wants it takes it again, and that click (down and up)
// goes nowhere else, so it is not also a hit.
//
// Routing: while captured, mouse events go to the game only (the gui has no pointer then); keys and
// everything else go to both. While the pointer is free, mouse motion goes to the gui only, so
// moving the pointer over a panel does not turn the view; everything else goes to both.
#include <cstdint>

#include <SDL.h>

namespace vox {

struct EventRoute {
  bool toGui = false;
  bool toGame = false;
};

class PointerCapture {
 public:
  void SetWanted(bool wanted);
  EventRoute Route(const SDL_Event& event);
  bool Captured() const { return captured_; }

 private:
  bool wanted_ = false;
  bool captured_ = false;
  // The mouse button whose press took the pointer back: its release is swallowed too.
  std::uint8_t swallowRelease_ = 0;
};

}  // namespace vox
