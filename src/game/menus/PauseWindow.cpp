/*
 * Holds the pause menu's page and the actions of its buttons, which PauseMenuWindow draws.
 * Visibility is the object's own active state; only the choice of page is stored, in settingOpen_.
 * Each change of page and each way out also sends a message to the phone's side.
 */
#include "game/menus/PauseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/ui/UILogin.h"

namespace vox {

void PauseWindow::Awake() {
  b1.label = "Return home";
  b2.label = "Continue";
  settingsButton.label = "Settings";
  settingsBackButton.label = "Back";
  settingsButton.onClick = [this] { Setting(); };
  settingsBackButton.onClick = [this] { CloseSetting(); };
}

void PauseWindow::Start() {
  SendMsgAndroidUtil::ClickSelectBtn("PauseView");
  b1.onClick = [this] { ReturnHome(); };
  b2.onClick = [this] {
    SendMsgAndroidUtil::ClickOpenSettingBtn(false);
    Object().SetActive(false);
  };
}

void PauseWindow::OnEnable() { settingOpen_ = false; }

bool PauseWindow::IsShown() const { return Object().ActiveInHierarchy(); }

void PauseWindow::Setting() {
  SendMsgAndroidUtil::ClickOpenSettingBtn(true);
  settingOpen_ = true;
}

void PauseWindow::CloseSetting() {
  SendMsgAndroidUtil::ClickOpenSettingBtn(false);
  settingOpen_ = false;
}

void PauseWindow::Back() {
  if (settingOpen_) {
    CloseSetting();
  } else {
    // Goes through the button's click, so the key and the button run the same listener.
    b2.Click();
  }
}

void PauseWindow::ReturnHome() {
  SendMsgAndroidUtil::ClickSelectBtn("ReturnHome");
  if (UILogin::instance != nullptr && UILogin::instance->manager != nullptr) {
    NetworkManagerSandbox& manager = *UILogin::instance->manager;
    manager.StopClient();
    manager.StopHost();
  }
  // Comes last: the session is stopped while the scene that holds it still stands.
  GetScene().LoadScene(0);
}

}  // namespace vox
