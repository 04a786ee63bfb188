#pragma once
// Feeds the virtual input layer from SDL events, through a ControlFeed and its bindings.
#include <SDL.h>

namespace vox {

class ControlFeed;

// Mouse buttons and keys (not their auto-repeats) become controls going down and up; mouse motion
// becomes "mouse:x" (right positive) and "mouse:y" (up positive) in pixels, the wheel "mouse:wheel"
// in notches away from the user; the window gaining or losing the input focus becomes a focus
// report. Every other event is ignored.
void FeedInput(const SDL_Event& event, ControlFeed& feed);

}  // namespace vox
