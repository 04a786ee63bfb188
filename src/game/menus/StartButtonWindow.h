#pragma once
// Draws the start button's screen (on Hide's `button` object, so exactly while it is shown): the
// landscape under a light shade, the title and the big start button. The button's one listener
// closes the whole start screen (`startScreen`, the parent object) and shows the login screen.
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIButton.h"

namespace vox {

class GameObject;
class UILogin;

class StartButtonWindow : public GuiComponent {
 public:
  GameObject* startScreen = nullptr;
  UILogin* login = nullptr;
  UIButton startButton;

  void OnGui() override;
};

}  // namespace vox
