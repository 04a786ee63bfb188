#pragma once
// The login screen as the session sees it: shown when a client's connection ends or fails, hidden
// once a login succeeds or a server starts. The session finds it in its scene when it needs it
// (there is at most one); a process without a user interface (a dedicated server, a bot) simply
// has none, or its own stand-in.

namespace vox {

class LoginScreenView {
 public:
  virtual ~LoginScreenView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace vox
