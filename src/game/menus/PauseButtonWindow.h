#pragma once
// Draws the pause button of PauseSwitch at the top right corner of the screen while it is shown:
// a small dark square with the two bars of a pause sign.
#include "engine/gui/GuiComponent.h"

namespace vox {

class PauseSwitch;

class PauseButtonWindow : public GuiComponent {
 public:
  PauseSwitch* pauseSwitch = nullptr;
  float size = 48.0f;
  float margin = 12.0f;

  void OnGui() override;
};

}  // namespace vox
