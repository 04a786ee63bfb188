#pragma once
// Draws the login screen: a centred panel with the title, the two labelled fields, the status line
// and the buttons. It sits on the screen's panel object, so it draws exactly while the panel is
// shown; clicks run the listeners that UILogin assigned this frame.
#include "engine/gui/GuiComponent.h"

namespace vox {

class UILogin;

class UILoginWindow : public GuiComponent {
 public:
  UILogin* login = nullptr;

  void OnGui() override;
};

}  // namespace vox
