#pragma once
// A one-line text field. `text` is the field's content: the game reads it every frame and may set
// it (an initial value, a reset) while the field has no keyboard focus.
//
// characterLimit counts characters (UTF-8 code points), not bytes; typing or pasting past it drops
// the extra characters that were just entered. 0 means no limit.
#include <string>

#include "engine/gui/UIRect.h"

namespace vox {

class UIInputField {
 public:
  std::string text;
  std::string hint;  // greyed text shown while the field is empty
  int characterLimit = 0;
  bool interactable = true;
  bool shown = true;

  // Set by Draw: the field holds keyboard focus (typing goes into it; shortcuts should pause).
  bool focused = false;
  UIRect rect;

  // Draws at the ImGui cursor of the current window with the given width (0 = the window's default
  // item width). True when the text changed this frame.
  bool Draw(float width = 0.0f);
};

// Number of UTF-8 code points in `text` (continuation bytes are not counted).
int CountCharacters(const std::string& text);

}  // namespace vox
