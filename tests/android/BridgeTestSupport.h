#pragma once
// Helpers of the bridge tests: the bridge's diagnostics as they are shown, a component that
// keeps the calls it gets by name, and a fresh process-wide bridge per test.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/platform/AndroidSide.h"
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

// An Android side inside the test, made the process's side while it lives: every text handed to
// the helper object's "invoke" lands in `sent`, without a Java VM.
class RecordingAndroidSide : public AndroidSide {
 public:
  RecordingAndroidSide() {
    SendMsgAndroidUtil::ReleaseProcessState();
    AndroidSide::SetCurrent(this);
  }
  ~RecordingAndroidSide() override {
    SendMsgAndroidUtil::ReleaseProcessState();
    AndroidSide::SetCurrent(nullptr);
  }
  RecordingAndroidSide(const RecordingAndroidSide&) = delete;
  RecordingAndroidSide& operator=(const RecordingAndroidSide&) = delete;

  std::unique_ptr<AndroidObject> NewObject(std::string_view, std::string&) override {
    return std::make_unique<Helper>(sent);
  }

  std::vector<std::string> sent;

 private:
  class Helper : public AndroidObject {
   public:
    explicit Helper(std::vector<std::string>& sent) : sent_(sent) {}
    bool Call(std::string_view method, std::string_view text) override {
      if (method == SendMsgAndroidUtil::methodNameStr) sent_.emplace_back(text);
      return true;
    }

   private:
    std::vector<std::string>& sent_;
  };
};

}  // namespace vox::test
