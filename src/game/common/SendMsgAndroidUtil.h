#pragma once
// The game's outgoing messages to the phone's own side (screens shown, buttons pressed): one text
// each. Until the phone shell carries them there, a message is only logged at debug level.
#include <functional>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace vox {

class SendMsgAndroidUtil {
 public:
  // "Click" followed by the button's name: a screen shown or a button pressed.
  static void ClickSelectBtn(std::string_view btnName) { Send(std::string("Click").append(btnName)); }
  // "OpenSetting" or "CloseSetting": the settings were opened or closed.
  static void ClickOpenSettingBtn(bool isOpen) { Send(isOpen ? "OpenSetting" : "CloseSetting"); }
  static void Send(std::string_view message) {
    if (recorder) recorder(message);
    spdlog::debug("android bridge: {}", message);
  }
  // Sees every message sent (tests watch the screens' messages through it); empty: nobody.
  static inline std::function<void(std::string_view)> recorder;
};

}  // namespace vox
