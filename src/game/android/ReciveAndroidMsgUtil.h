#pragma once
// Where the Android side's calls to the object "Util" arrive (IncomingCalls.h delivers them by
// handler name, one text argument each):
//   GetAndroidMsg(key)   a rewarded video of that key was watched: the bridge dispatches it
//   CustomReward(text)   a custom reward, its amount at the end of the text after the last "m"
// Made beside the scene's SendMsgAndroidUtil (SendMsgAndroidUtil::Instance).
#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace vox {

class ReciveAndroidMsgUtil : public Component {
 public:
  void GetAndroidMsg(std::string_view key);
  // The amount is everything after the last lower-case "m" (the whole text without one), read as
  // a decimal integer: nothing after the "m" and an amount below 1 are errors; text that is not
  // a number dispatches nothing.
  void CustomReward(std::string_view text);

  // The amount text of a custom reward read as CustomReward reads it: nullopt when it is not a
  // decimal integer of 32 bits (surrounding spaces and a sign allowed).
  static std::optional<int32_t> ParseAmount(std::string_view amount);

  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 private:
  void GetAndroidMsgCall(const HandlerArgs& args);
  void CustomRewardCall(const HandlerArgs& args);
};

}  // namespace vox
