#pragma once
// A small cross in the middle of the view while the game is played (the login screen hidden):
// the hit and place actions aim along the ray through that point.
#include "engine/gui/GuiComponent.h"

namespace vox {

class UILogin;

class UICrosshair : public GuiComponent {
 public:
  const UILogin* login = nullptr;
  float halfLength = 7.0f;  // pixels from the centre to each end
  float thickness = 2.0f;

  void OnGui() override;
};

}  // namespace vox
