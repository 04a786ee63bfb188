#pragma once
// The pause menu: `b1` returns home, `b2` continues. It sits on the pause window's object, which is
// shown exactly while the game is paused (PauseSwitch opens it).
//
// At its first activation (once per scene, however often the menu opens) it sends "PauseView" to
// the phone's side and gives the two buttons their listeners:
//   b1  "ReturnHome"; the session manager of the login screen (UILogin::instance->manager) stops
//       its client and its host (a host's server goes too, and every other player with it); then
//       the first scene is loaded: everything of this session is discarded;
//   b2  "CloseSetting"; the pause window is hidden.
// Setting() (the settings button) sends "OpenSetting" and shows the settings page, whose back
// button sends "CloseSetting" and returns to the menu. Each showing of the menu starts on the menu
// page. PauseMenuWindow, beside it, draws both pages.
#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"

namespace vox {

class AudiosourceManager;

class PauseWindow : public Component {
 public:
  UIButton b1;
  UIButton b2;
  UIButton settingsButton;
  UIButton settingsBackButton;
  AudiosourceManager* audio = nullptr;  // its button stands in the menu and on the settings page

  void Setting();
  void CloseSetting();
  bool SettingOpen() const { return settingOpen_; }
  bool IsShown() const;
  // Escape in the menu: the settings page goes back to the menu, the menu continues the game.
  void Back();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void ReturnHome();
  bool settingOpen_ = false;
};

}  // namespace vox
