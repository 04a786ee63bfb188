/*
 * Decides from the app's wish and the event stream who holds the pointer, and returns for each
 * event whether gui and game receive it. SetWanted acts on changes of the wish only, so repeating
 * the same wish every frame does not undo an Escape.
 */
#include "engine/platform/sdl/PointerCapture.h"

namespace vox {

namespace {
bool IsMouseEvent(Uint32 type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEWHEEL;
}
}  // namespace

void PointerCapture::SetWanted(bool wanted) {
  if (wanted != wanted_) captured_ = wanted;
  wanted_ = wanted;
}

EventRoute PointerCapture::Route(const SDL_Event& event) {
  if (event.type == SDL_MOUSEBUTTONUP && swallowRelease_ != 0 && event.button.button == swallowRelease_) {
    swallowRelease_ = 0;
    return {};
  }
  if (captured_) {
    // The Escape or focus loss that frees the pointer still goes to both sides.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) captured_ = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) captured_ = false;
    if (IsMouseEvent(event.type)) return {false, true};
    return {true, true};
  }
  if (event.type == SDL_MOUSEBUTTONDOWN && wanted_) {
    captured_ = true;
    swallowRelease_ = event.button.button;
    return {};
  }
  if (event.type == SDL_MOUSEMOTION) return {true, false};
  return {true, true};
}

}  // namespace vox
