#pragma once
// The first screen: character name, server address and the five actions (log in as a client, host,
// start a dedicated server, cancel a connection attempt, quit). It holds no session logic; every
// frame while its panel is shown it:
//   1. sets the status line to "Connecting..." exactly while the manager is connecting, else "";
//   2. makes Login, Host and Dedicated interactable exactly while not connecting, and shows Cancel
//      exactly while connecting;
//   3. gives each button its one click listener (replacing the last frame's, never adding to it);
//   4. copies the name field into manager->id and the address field into manager->networkAddress.
// While the panel is hidden it does nothing at all; the last copied values stay in the manager.
// Nothing typed is checked here: the server judges names, the manager judges addresses (HOST or
// HOST:PORT). When a start fails at once (port in use, bad address) its reason goes to the popup.
//
// The screen is drawn by UILoginWindow, which lives on the panel object.
#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIInputField.h"
#include "engine/gui/UIText.h"
#include "game/session/LoginScreenView.h"

namespace vox {

class GameObject;
class NetworkManagerSandbox;

class UILogin : public Component, public LoginScreenView {
 public:
  // The login screen created last (other screens reach the session through instance->manager);
  // nullptr once that screen is destroyed.
  static UILogin* instance;

  NetworkManagerSandbox* manager = nullptr;
  GameObject* panel = nullptr;  // the screen is shown exactly while this object is active
  UIText statusText;
  UIInputField nameInput;
  UIInputField addressInput;
  UIButton loginButton;
  UIButton hostButton;
  UIButton dedicatedButton;
  UIButton cancelButton;
  UIButton quitButton;

  // Activates / deactivates the panel.
  void Show() override;
  void Hide() override;
  bool IsShown() const;

  // Clicks `button` in the next frame, after its listener is assigned and the fields are copied:
  // the same as the user clicking it (a button that is not interactable then ignores it).
  void ClickNextFrame(UIButton& button);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Starts a server (host or dedicated); when it cannot start (port in use), shows the manager's
  // reason in the popup. A failed client start needs no help: the session reports it itself.
  void StartServerOrReport(bool (NetworkManagerSandbox::*start)());

  UIButton* pendingClick_ = nullptr;
};

}  // namespace vox
