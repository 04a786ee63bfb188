#include "game/ui/LoginScreenObjects.h"

#include "engine/core/Scene.h"
#include "game/ui/UICrosshair.h"
#include "game/ui/UILogin.h"
#include "game/ui/UILoginWindow.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIPopupWindow.h"

namespace vox {

LoginScreenObjects CreateLoginScreen(Scene& scene, NetworkManagerSandbox& manager) {
  LoginScreenObjects built;

  GameObject& loginObject = scene.CreateObject("UILogin");
  GameObject& loginPanel = scene.CreateObject("LoginPanel");
  loginPanel.SetParent(&loginObject);
  UILogin& login = loginObject.AddComponent<UILogin>();
  login.manager = &manager;
  login.panel = &loginPanel;
  loginPanel.AddComponent<UILoginWindow>().login = &login;
  built.login = &login;

  // Created after the login screen: windows are drawn in object order, the popup over the screen.
  GameObject& popupObject = scene.CreateObject("UIPopup");
  GameObject& popupPanel = scene.CreateObject("PopupPanel");
  popupPanel.SetParent(&popupObject);
  UIPopup& popup = popupObject.AddComponent<UIPopup>();
  popup.panel = &popupPanel;
  popupPanel.AddComponent<UIPopupWindow>().popup = &popup;
  popupPanel.SetActive(false);
  built.popup = &popup;

  // On the background layer, so under every window whatever the order.
  scene.CreateObject("UICrosshair").AddComponent<UICrosshair>().login = &login;

  return built;
}

}  // namespace vox
