#pragma once
// The look of the touch controls, drawn with the gui's background draw list: under every window
// of the gui (the inventory, the toolbar, the chat), over the world. One style for all of them:
// dark translucent discs with a light rim, white icons and small labels, a pressed control lit.
#include <string>

#include "engine/gui/GuiComponent.h"

namespace vox {

class MobileJoystick;
class TouchButton;

enum class TouchIcon { Jump, Hit, Place, Rise, Sink, Inventory, Pause };

// The joystick's base ring around its centre and the knob; fainter while it rests.
class UIJoystickArt : public GuiComponent {
 public:
  MobileJoystick* joystick = nullptr;
  void OnGui() override;
};

// One round button with its icon and, under the icon, its label (may be empty).
class UITouchButtonArt : public GuiComponent {
 public:
  TouchButton* button = nullptr;
  TouchIcon icon = TouchIcon::Jump;
  std::string label;
  void OnGui() override;
};

}  // namespace vox
