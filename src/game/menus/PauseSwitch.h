#pragma once
// What opens and closes the pause menu while the user plays (a local player in the world, neither
// the login screen nor the death panel up):
//   the pause key (the virtual button named `key`, Escape)  with a text field typing, or the popup
//       up, nothing; with the pause menu shown, its Back (settings page to menu, menu to the game);
//       with the inventory open, the inventory closes (one step back at a time); else the menu opens;
//   the pause button  small, top right, shown while playing and not paused (showPauseButton; the
//       touch controls rely on it, the keyboard has Escape); a click opens the menu.
// With openWhenPlaying the menu opens by itself the first time the user plays (a picture of it).
// When the user stops playing (the session ended, the character died) an open menu is hidden.
// PauseButtonWindow, beside it, draws the button.
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"

namespace vox {

class GameObject;
class PauseWindow;
class UIInventory;
class UILogin;
class UIPopup;
class UIRespawn;

class PauseSwitch : public Component {
 public:
  std::string key = "Escape";
  PauseWindow* pause = nullptr;
  UILogin* login = nullptr;
  UIPopup* popup = nullptr;
  UIRespawn* respawn = nullptr;
  UIInventory* inventory = nullptr;
  bool showPauseButton = true;
  bool openWhenPlaying = false;
  UIButton pauseButton;

  bool Playing() const;
  bool Paused() const;
  void OpenPause();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace vox
