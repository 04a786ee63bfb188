/*
 * Drives the login screen from the manager's state: each frame the panel is shown, Update
 * refreshes the buttons and their listeners, then hands the typed name and address to the manager.
 * Labels, hints and length limits are set once in Awake. A click requested by code waits in
 * pendingClick_ and runs at the end of Update, while a start that fails at once goes through
 * StartServerOrReport to the log and the popup.
 */
#include "game/ui/UILogin.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/PopupView.h"

namespace vox {

UILogin* UILogin::instance = nullptr;

void UILogin::Awake() {
  instance = this;
  loginButton.label = "Login";
  hostButton.label = "Host";
  dedicatedButton.label = "Dedicated";
  cancelButton.label = "Cancel";
  quitButton.label = "Quit";
  nameInput.hint = "character name";
  addressInput.hint = "host or host:port";
  // Generous limits: the name rule is the server's, and it answers a bad name with a popup.
  nameInput.characterLimit = 64;
  addressInput.characterLimit = 255;
}

// Another login screen may have taken over `instance` in its own Awake; the check keeps this one's
// end from clearing that newer pointer.
void UILogin::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UILogin::Show() {
  if (panel != nullptr) panel->SetActive(true);
}

void UILogin::Hide() {
  if (panel != nullptr) panel->SetActive(false);
}

bool UILogin::IsShown() const { return panel != nullptr && panel->ActiveInHierarchy(); }

void UILogin::ClickNextFrame(UIButton& button) { pendingClick_ = &button; }

void UILogin::Update() {
  if (!IsShown() || manager == nullptr) return;
  const bool connecting = manager->IsConnecting();

  statusText.text = connecting ? "Connecting..." : "";

  loginButton.interactable = !connecting;
  // A client that cannot start reports itself: the session shows its reason in the popup.
  loginButton.onClick = [this] { manager->StartClient(); };

  hostButton.interactable = !connecting;
  hostButton.onClick = [this] { StartServerOrReport(&NetworkManagerSandbox::StartHost); };

  cancelButton.shown = connecting;
  cancelButton.onClick = [this] { manager->StopClient(); };

  dedicatedButton.interactable = !connecting;
  dedicatedButton.onClick = [this] { StartServerOrReport(&NetworkManagerSandbox::StartServer); };

  quitButton.onClick = [this] { GetScene().Quit(); };

  manager->id = nameInput.text;
  manager->networkAddress = addressInput.text;

  // Must stay last, so the click meets this frame's listener, interactable flag and copied fields.
  // The pointer is cleared before the click, so a request made by the listener itself survives for
  // the next frame. A request made while the panel is hidden waits until it is shown.
  if (pendingClick_ != nullptr) {
    UIButton* button = pendingClick_;
    pendingClick_ = nullptr;
    button->Click();
  }
}

void UILogin::StartServerOrReport(bool (NetworkManagerSandbox::*start)()) {
  if ((manager->*start)()) return;
  const std::string& reason = manager->LastError();
  spdlog::warn("cannot start: {}", reason);
  // Without a popup in the scene the reason reaches only the log.
  if (auto* popup = GetScene().FindObjectOfType<PopupView>()) popup->Show(reason);
}

}  // namespace vox
