#pragma once
// What the session shows the user, as seen from the session: the login screen and the popup.
// The session finds them in its scene when it needs them (there is at most one of each); a process
// without a user interface (a dedicated server, a bot) simply has none, or its own stand-ins.
#include <string>

namespace vox {

class LoginScreenView {
 public:
  virtual ~LoginScreenView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class PopupView {
 public:
  virtual ~PopupView() = default;
  // Shows the message, or appends it after ";\n" when the popup is already shown.
  virtual void Show(const std::string& message) = 0;
};

// Notified of the client's side of the session as it happens: for tools and views that react to
// the conversation itself (the bots print it). Every listener in the scene is told.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual void OnSessionConnected() {}
  virtual void OnSessionLoginOk() {}
  virtual void OnSessionPopup(const std::string& /*text*/, bool /*causesDisconnect*/) {}
  virtual void OnSessionDisconnected() {}
  virtual void OnSessionConnectFailed(const std::string& /*reason*/) {}
};

}  // namespace vox
