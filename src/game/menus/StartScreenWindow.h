#pragma once
// Draws the start-screen background (on Hide's `bg` object, so exactly while it is shown): the
// landscape, the title and a pulsing "Tap to start". A tap, a click or a key anywhere calls
// Hide::ShowButton.
#include "engine/gui/GuiComponent.h"

namespace vox {

class Hide;

class StartScreenWindow : public GuiComponent {
 public:
  Hide* hide = nullptr;

  void OnGui() override;
};

}  // namespace vox
