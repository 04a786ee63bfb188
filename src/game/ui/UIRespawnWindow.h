#pragma once
// Draws the death panel: a dark red shade over the whole screen, which takes every click meant for
// the world beneath, and in the middle a box with the title and the respawn button. The box stands
// where the panel object's UIPlacement says (centred each time the panel is shown; a
// UIKeepInScreen beside it keeps it on the screen). It sits on the panel object, so it draws
// exactly while the panel is shown.
#include "engine/gui/GuiComponent.h"

namespace vox {

class UIRespawn;

class UIRespawnWindow : public GuiComponent {
 public:
  UIRespawn* respawn = nullptr;

  void OnGui() override;

 protected:
  void OnEnable() override;

 private:
  bool centre_ = true;
};

}  // namespace vox
