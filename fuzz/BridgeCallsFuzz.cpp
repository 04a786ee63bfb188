// Fuzz target: what the phone's Android side hands the game. The first byte picks the decoder:
//   0  the stored settings file: a read file must write back to text that reads to the same values
//   1  one incoming call, as UTF-16 code units (little-endian pairs) with the object name, the
//      method name and the argument separated by U+0000: turned into UTF-8 as the native entry
//      does, queued and delivered to a scene with the "Util" object (rewards, custom rewards)
// Any input must end in a refusal or a delivered call, never in a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/platform/IncomingCalls.h"
#include "engine/platform/StoredSettings.h"
#include "engine/platform/jni/Utf16.h"
#include "game/android/ReciveAndroidMsgUtil.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace {

// Unknown objects and methods are warnings, expected by the thousand here.
const bool kQuiet = [] {
  spdlog::set_level(spdlog::level::off);
  return true;
}();

void StoredSettingsFile(std::string_view text) {
  std::string error;
  const auto values = vox::StoredSettings::Decode(text, error);
  if (!values) return;
  const auto reread = vox::StoredSettings::Decode(vox::StoredSettings::Encode(*values), error);
  if (!reread || *reread != *values) std::abort();
}

// Java's text as the native entry receives it; malformed UTF-16 arrives damaged, and what it
// became converts back and forth without a further change.
std::string FromJava(std::u16string_view text) {
  std::string utf8 = vox::Utf16ToUtf8(text);
  if (vox::Utf16ToUtf8(vox::Utf8ToUtf16(utf8)) != utf8) std::abort();
  return utf8;
}

void IncomingCall(const uint8_t* data, size_t size) {
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  std::u16string_view rest(units);
  std::string texts[3];
  for (std::string& text : texts) {
    const size_t end = rest.find(u'\0');
    text = FromJava(rest.substr(0, end));
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
  }
  vox::ReciveAndroidMsgUtil::ParseAmount(texts[2]);
  {
    vox::Scene scene;
    vox::SendMsgAndroidUtil::Instance(scene);
    vox::IncomingCallQueue queue;
    queue.Push({texts[0], texts[1], texts[2]});
    vox::DeliverIncomingCalls(scene, queue);
    scene.RunFrame(0.02);
  }
  vox::SendMsgAndroidUtil::ReleaseProcessState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    StoredSettingsFile(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  } else {
    IncomingCall(data + 1, size - 1);
  }
  return 0;
}
