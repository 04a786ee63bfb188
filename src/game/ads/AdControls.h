#pragma once
// The drawing of the ad objects, with Dear ImGui:
//   AdButton     one button of an object (the watch-video button, the sky buttons)
//   AdControls   a small window at the bottom right holding the active AdButtons among its
//                object's children, in their order; nothing when none is active
//   AdBanner     the "More games" banner at the top of the screen, while its object is active
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIButton.h"

namespace vox {

class AdButton : public Component {
 public:
  UIButton button;
};

class AdControls : public GuiComponent {
 public:
  void OnGui() override;
};

class AdBanner : public GuiComponent {
 public:
  void OnGui() override;
};

}  // namespace vox
