#pragma once
// Draws the popup: a centred box with the wrapped message and its OK button over a shade that
// covers, and blocks, the screen beneath. It sits on the popup's panel object, so it draws exactly
// while the popup is shown.
#include "engine/gui/GuiComponent.h"

namespace vox {

class UIPopup;

class UIPopupWindow : public GuiComponent {
 public:
  UIPopup* popup = nullptr;

  void OnGui() override;
};

}  // namespace vox
