#pragma once
// Feeds the virtual input layer from SDL events through the authored bindings.
#include <SDL.h>

namespace vox {

class Input;
class InputBindings;

// Mouse buttons and keys that a binding names set or clear their virtual buttons.
void FeedInput(const SDL_Event& event, const InputBindings& bindings, Input& input);

}  // namespace vox
