#pragma once
// Helpers of the bridge tests: the bridge's diagnostics as they are shown, a component that
// keeps the calls it gets by name, and a fresh process-wide bridge per test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/platform/StoredSettings.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox::test {

// Every diagnostic of the bridge while it lives, wrapped as shown.
class DiagnosticsCapture {
 public:
  DiagnosticsCapture() {
    SendMsgAndroidUtil::WatchDiagnostics([this](const std::string& shown, bool isError) {
      (isError ? errors : diagnostics).push_back(shown);
    });
  }
  ~DiagnosticsCapture() { SendMsgAndroidUtil::WatchDiagnostics({}); }
  DiagnosticsCapture(const DiagnosticsCapture&) = delete;
  DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

  static std::string Shown(const std::string& text) { return "<color=yellow>" + text + "</color>"; }
  void Clear() {
    diagnostics.clear();
    errors.clear();
  }

  std::vector<std::string> diagnostics;
  std::vector<std::string> errors;
};

// Keeps the text argument of every call of its handler "Record".
class CallRecorder : public Component {
 public:
  std::vector<std::string> texts;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override {
    if (name != "Record") return Component::CallHandler(name, args);
    texts.push_back(args.size() == 1 && std::holds_alternative<std::string>(args[0]) ? std::get<std::string>(args[0])
                                                                                     : "(no text)");
    return true;
  }
};

// A bridge made anew for each test (its process-wide part outlives scenes, so tests would share
// it), settings in memory alone.
class FreshBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    SendMsgAndroidUtil::ReleaseProcessState();
    StoredSettings::Process().Reset();
  }
  void TearDown() override {
    SendMsgAndroidUtil::ReleaseProcessState();
    StoredSettings::Process().Reset();
  }
};

}  // namespace vox::test
