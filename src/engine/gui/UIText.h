#pragma once
// A line (or block) of text that the game sets and the gui draws as it is: no format codes, so a
// '%' typed by a player or sent by a server shows as a '%'.
#include <string>

#include "engine/gui/UIRect.h"

namespace vox {

class UIText {
 public:
  std::string text;
  bool shown = true;
  bool bold = false;
  // Wraps at this width in pixels; 0 draws each line at its natural length.
  float wrapWidth = 0.0f;

  // Where Draw last put the text; empty when it was hidden.
  UIRect rect;

  // Draws at the ImGui cursor of the current window; nothing when hidden.
  void Draw();
};

}  // namespace vox
