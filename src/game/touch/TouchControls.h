#pragma once
// The touch controls as a whole: shown exactly while there is a local player and the game is not
// paused, laid out for the screen every frame (TouchLayout), and the way to the pause menu: its
// button calls openPauseMenu.
//
// Objects: the root carries this; its child `shown` holds everything else: the panel `panel`
// (joystick, look area, action and height buttons: what the inventory window hides, Ad1001's
// `a`), the inventory button and the pause button.
#include <functional>

#include "engine/core/Component.h"

namespace vox {

class GameObject;
class LookArea;
class MobileJoystick;
class TouchButton;

class TouchControls : public Component {
 public:
  GameObject* shown = nullptr;
  GameObject* panel = nullptr;
  MobileJoystick* joystick = nullptr;
  LookArea* look = nullptr;
  TouchButton* jump = nullptr;
  TouchButton* hit = nullptr;
  TouchButton* place = nullptr;
  TouchButton* rise = nullptr;
  TouchButton* sink = nullptr;
  TouchButton* inventory = nullptr;
  TouchButton* pause = nullptr;
  std::function<void()> openPauseMenu;
  std::function<bool()> paused;

  void OpenPauseMenu() {
    if (openPauseMenu) openPauseMenu();
  }

 protected:
  void Update() override;
};

}  // namespace vox
