/*
 * Receives the Android side's named calls, checks their argument and hands them to
 * SendMsgAndroidUtil. CallHandler selects a "Call" adapter, which drops a call without exactly one
 * text and otherwise runs the public method. Reward keys pass through unchanged, while custom
 * rewards are parsed and range-checked here first.
 */
#include "game/android/ReciveAndroidMsgUtil.h"

#include <charconv>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/android/AndroidCallText.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

namespace {

// The one text argument of a call from the Android side; nullptr (and a warning) without one.
const std::string* TextArgument(const HandlerArgs& args, std::string_view handler) {
  const std::string* text = AndroidCallText(args);
  if (text == nullptr) spdlog::warn("android side: {} needs one text argument", handler);
  return text;
}

std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpaces);
  // Text of nothing but spaces has to leave here, because substr with npos as its start would
  // throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

}  // namespace

bool ReciveAndroidMsgUtil::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<ReciveAndroidMsgUtil> kHandlers{
      {"GetAndroidMsg", &ReciveAndroidMsgUtil::GetAndroidMsgCall},
      {"CustomReward", &ReciveAndroidMsgUtil::CustomRewardCall},
  };
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void ReciveAndroidMsgUtil::GetAndroidMsgCall(const HandlerArgs& args) {
  if (const std::string* key = TextArgument(args, "GetAndroidMsg")) GetAndroidMsg(*key);
}

void ReciveAndroidMsgUtil::CustomRewardCall(const HandlerArgs& args) {
  if (const std::string* text = TextArgument(args, "CustomReward")) CustomReward(*text);
}

void ReciveAndroidMsgUtil::GetAndroidMsg(std::string_view key) {
  // The dispatch needs the bridge of this very scene, because the failure callback is a member of
  // it.
  SendMsgAndroidUtil::Instance(GetScene()).DispatchRewardEvent(key);
}

std::optional<int32_t> ReciveAndroidMsgUtil::ParseAmount(std::string_view amount) {
  std::string_view digits = TrimSpaces(amount);
  // std::from_chars accepts a minus but no plus, so one plus is taken off first: "+7" gives 7.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first character that is no digit, so the end is compared too: "12a" is
  // refused. 2147483648 is refused through `error`, being beyond 32 bits.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

void ReciveAndroidMsgUtil::CustomReward(std::string_view text) {
  const size_t p = text.rfind('m');
  // "Item2m50" gives "50" and a plain "50" is taken whole. "Item2m" leaves nothing and is logged
  // as an error.
  const std::string_view amount = p == std::string_view::npos ? text : text.substr(p + 1);
  if (amount.empty()) {
    SendMsgAndroidUtil::Log("未添加数量!", true);
    return;
  }
  const std::optional<int32_t> n = ParseAmount(amount);
  if (!n) return;
  if (*n < 1) {
    SendMsgAndroidUtil::Log("数量异常:" + std::to_string(*n), true);
    return;
  }
  SendMsgAndroidUtil::DispatchCustomAdReward(*n);
}

}  // namespace vox
