#pragma once
// The start screen. It stands on its own object, parent of two: `bg`, the start-screen background
// (a picture with "Tap to start"), shown first, and `button`, the start button that leads on to the
// login screen, hidden until ShowButton reveals it.
//   first activation  "MianView" to the phone's side: the start screen is up;
//   ShowButton()      "开始" to the phone's side, then `button` shown and `bg` hidden.
// The background's drawing calls ShowButton on a tap, a click or a key anywhere.
#include "engine/core/Component.h"

namespace vox {

class GameObject;

class Hide : public Component {
 public:
  GameObject* button = nullptr;
  GameObject* bg = nullptr;

  void ShowButton();

 protected:
  void Start() override;
};

}  // namespace vox
