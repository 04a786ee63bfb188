#pragma once
// The popup as the session sees it: where refusals, errors and "Disconnected." reach the user.
// The session finds it in its scene when it needs it (there is at most one); a process without a
// user interface (a dedicated server, a bot) simply has none, or its own stand-in.
#include <string>

namespace vox {

class PopupView {
 public:
  virtual ~PopupView() = default;
  // Shows the message, or appends it after ";\n" when the popup is already shown.
  virtual void Show(const std::string& message) = 0;
};

}  // namespace vox
