#pragma once
// The back panel's switch: OpenBack reports "OpenBack" to the phone's side and hides `a`, CloseBack
// shows `a` again and reports "CloseBack". Here `a` is the touch controls' own panel (joystick,
// look area, action and height buttons), which makes room while the inventory window is open.
#include "engine/core/Component.h"

namespace vox {

class GameObject;

class Ad1001 : public Component {
 public:
  GameObject* a = nullptr;

  void OpenBack();
  void CloseBack();
};

}  // namespace vox
