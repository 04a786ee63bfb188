#pragma once
// Draws the pause menu (on the pause window's object, so exactly while the game is paused): a dark
// shade over the world that takes every click meant for it, and in the middle a box with the
// title and the buttons. The menu page: Continue (b2), Settings, Return home (b1) and the music
// button with its picture; the settings page: the music switch with its state, and Back.
#include "engine/gui/GuiComponent.h"

namespace vox {

class PauseWindow;

class PauseMenuWindow : public GuiComponent {
 public:
  PauseWindow* pause = nullptr;

  void OnGui() override;
};

}  // namespace vox
