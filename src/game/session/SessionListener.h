#pragma once
// Notified of the client's side of the session as it happens: for tools and views that react to
// the conversation itself (the bots print it). Every listener in the scene is told.
#include <string>

namespace vox {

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
