#include "engine/platform/sdl/SdlInput.h"

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/InputBindings.h"

namespace vox {

namespace {
std::string MouseControl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "mouse:left";
    case SDL_BUTTON_RIGHT: return "mouse:right";
    case SDL_BUTTON_MIDDLE: return "mouse:middle";
    default: return "";
  }
}

void SetAll(const InputBindings& bindings, const std::string& control, bool held, Input& input) {
  if (control.empty()) return;
  for (const std::string& button : bindings.ButtonsOf(control)) input.SetButton(button, held);
}
}  // namespace

void FeedInput(const SDL_Event& event, const InputBindings& bindings, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetAll(bindings, MouseControl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, input);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0) {
        SetAll(bindings, std::string("key:") + SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN, input);
      }
      break;
    default:
      break;
  }
}

}  // namespace vox
