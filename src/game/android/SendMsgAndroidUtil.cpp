/*
 * Sends the game's events to the Android-side helper as texts, and keeps the callbacks that wait
 * for its reward reports. Outgoing calls meet in Send, which does nothing without a helper. A
 * reward request stores its callback under a key and sends that key; DispatchRewardEvent later
 * finds, runs and removes it. Registry, helper and custom receiver sit in one process-wide state
 * reached through State(), while the failure callback belongs to the scene's component.
 */
#include "game/android/SendMsgAndroidUtil.h"

#include <map>
#include <memory>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidSide.h"
#include "engine/platform/Input.h"
#include "game/android/ReciveAndroidMsgUtil.h"

#ifndef VOXSAND_ANDROID_HELPER_CLASS
#error "VOXSAND_ANDROID_HELPER_CLASS names the Android-side helper class (a setting of the build)"
#endif

namespace vox {

namespace {

constexpr std::string_view kCustomRewardRequest = "Please use \"CustomReward\" to add custom rewards.";
constexpr int32_t kSpaceKeyReward = 100;

// What outlives scene loads.
struct ProcessState {
  std::unique_ptr<AndroidObject> javaObj;
  // std::less<> allows lookups by string_view without building a std::string.
  std::map<std::string, AdCallback, std::less<>> actDict;
  CustomRewardCallback custRewardAct;
};

// The optional tells "not made yet" from "made without a helper", so a failed attempt is not
// repeated on each use, only after ReleaseProcessState.
std::optional<ProcessState>& StateSlot() {
  static std::optional<ProcessState> state;
  return state;
}

std::string& JavaClassName() {
  static std::string name = VOXSAND_ANDROID_HELPER_CLASS;
  return name;
}

SendMsgAndroidUtil::DiagnosticWatcher& Watcher() {
  static SendMsgAndroidUtil::DiagnosticWatcher watcher;
  return watcher;
}

// The process-wide part, made on first use: the helper object is made then, once.
ProcessState& State() {
  std::optional<ProcessState>& slot = StateSlot();
  if (slot) return *slot;
  // Filled before the helper is made: a diagnostic watcher called by Log below may enter State()
  // again and must find this state rather than start a second one.
  slot.emplace();
  std::string error = "no Android side in this run";
  if (AndroidSide* side = AndroidSide::Current()) slot->javaObj = side->NewObject(JavaClassName(), error);
  if (slot->javaObj == nullptr) {
    SendMsgAndroidUtil::Log("JavaObject异常");
    spdlog::info("android side: no helper object of {} ({}): the game's messages to it are skipped", JavaClassName(),
                 error);
  } else {
    spdlog::info("android side: helper object of {} made", JavaClassName());
  }
  return *slot;
}

// The scene's bridge component, while it lives.
struct SceneBridge {
  SendMsgAndroidUtil* instance = nullptr;
};

}  // namespace

SendMsgAndroidUtil& SendMsgAndroidUtil::Instance(Scene& scene) {
  // Called for its side effect: the process-wide part exists before the scene's component does.
  State();
  SceneBridge& bridge = scene.Service<SceneBridge>();
  // Reused until OnDestroy clears it; after that the next call makes a new "Util".
  if (bridge.instance != nullptr) return *bridge.instance;
  GameObject& util = scene.CreateObject("Util");
  bridge.instance = &util.AddComponent<SendMsgAndroidUtil>();
  util.AddComponent<ReciveAndroidMsgUtil>();
  return *bridge.instance;
}

void SendMsgAndroidUtil::OnDestroy() {
  SceneBridge& bridge = GetScene().Service<SceneBridge>();
  if (bridge.instance == this) bridge.instance = nullptr;
}

const std::string& SendMsgAndroidUtil::JavaClassStr() { return JavaClassName(); }
// The name is read when State() makes the helper. Setting it later changes nothing until
// ReleaseProcessState has dropped that helper.
void SendMsgAndroidUtil::SetJavaClass(std::string className) { JavaClassName() = std::move(className); }
bool SendMsgAndroidUtil::HasJavaObject() { return State().javaObj != nullptr; }

void SendMsgAndroidUtil::Send(std::string_view text) {
  ProcessState& state = State();
  if (state.javaObj == nullptr) return;
  spdlog::debug("android side: sending {}", text);
  state.javaObj->Call(methodNameStr, text);
}

void SendMsgAndroidUtil::NotifyMessage(std::string_view msg) { Send(std::string("Msg").append(msg)); }
void SendMsgAndroidUtil::NotifyGameWin() { Send("NotifyGameWin"); }
void SendMsgAndroidUtil::NotifyGameOver() { Send("NotifyGameOver"); }
void SendMsgAndroidUtil::ClickOpenSettingBtn(bool isOpen) { Send(isOpen ? "OpenSetting" : "CloseSetting"); }
void SendMsgAndroidUtil::ClickPauseBtn(bool isPause) { Send(isPause ? "PauseGame" : "ContinueGame"); }
void SendMsgAndroidUtil::ClickSelectBtn(std::string_view btnName) { Send(std::string("Click").append(btnName)); }
// The text is only a prefix and the name, so ("Setting", true) sends "OpenSetting", the same text
// as ClickOpenSettingBtn(true).
void SendMsgAndroidUtil::ClickOpenUIBtn(std::string_view uiName, bool isOpen) {
  Send(std::string(isOpen ? "Open" : "Close").append(uiName));
}
void SendMsgAndroidUtil::LoadScene(std::string_view scenceName) { Send(std::string("Load").append(scenceName)); }

void SendMsgAndroidUtil::ClickWatchAdBtn(std::string_view adType, AdCallback act) {
  if (adType.empty()) {
    Log("广告类型为空!");
    return;
  }
  const std::string key = std::string("Reward").append(adType);
  // Registered before sending, so that a report arriving while Send still runs finds its callback.
  // For "GetItem" the key is "RewardGetItem".
  AddAdListener(key, std::move(act));
  Send(key);
}

void SendMsgAndroidUtil::AddCustomAdReward(CustomRewardCallback act) {
  // One receiver for the process: a new one replaces the last without a diagnostic. It stays set
  // after a dispatch, unlike the callbacks of the registry.
  State().custRewardAct = std::move(act);
  Send(kCustomRewardRequest);
}

void SendMsgAndroidUtil::AddAdListener(std::string_view key, AdCallback act) {
  auto& actDict = State().actDict;
  auto it = actDict.find(key);
  if (it == actDict.end()) {
    // A key holds one callback, so requests for the same key do not queue up. Equality means
    // copies of one callback, so a caller that repeats its request should pass the one it kept.
    actDict.emplace(std::string(key), std::move(act));
  } else if (!(it->second == act)) {
    it->second = std::move(act);
    Log("请注意你替换了委托!");
  }
}

void SendMsgAndroidUtil::RemoveAdListener(std::string_view key) {
  auto& actDict = State().actDict;
  auto it = actDict.find(key);
  if (it == actDict.end()) {
    Log(std::string("不存在").append(key).append("的委托!"));
    return;
  }
  actDict.erase(it);
}

bool SendMsgAndroidUtil::CheckRegister(std::string_view key) { return State().actDict.contains(key); }

void SendMsgAndroidUtil::DispatchRewardEvent(std::string_view key) {
  // `act` is a member of this bridge, so a newly made bridge starts without one.
  if (key == "fall" && act) act();
  auto& actDict = State().actDict;
  auto it = actDict.find(key);
  if (it == actDict.end()) {
    Log(std::string("参数异常或未注册Action:").append(key), true);
    return;
  }
  // A copy: the callback may ask for rewards itself, changing the registry under it.
  const AdCallback callback = it->second;
  // AddAdListener stores what it is given, so an entry may hold an unset callback. Nothing runs
  // then and the entry stays.
  if (!callback) {
    Log(std::string("事件为空:").append(key));
    return;
  }
  const std::string heldKey(key);  // `key` may point into the entry that goes
  callback();
  RemoveAdListener(heldKey);
  Log("分发广告奖励! " + heldKey);
}

void SendMsgAndroidUtil::DispatchCustomAdReward(int32_t num) {
  // A copy, so the function stays alive even if it sets another receiver or releases the process
  // state while running.
  const CustomRewardCallback callback = State().custRewardAct;
  if (!callback) {
    Log("没有注册Action!");
    return;
  }
  callback(num);
  Log("分发自定义奖励!");
}

void SendMsgAndroidUtil::Log(std::string_view text, bool isError) {
  if (isError) spdlog::error("{}", text);
  // The watcher receives ordinary diagnostics as well as errors; the error log above gets errors
  // only.
  if (Watcher()) Watcher()(fmt::format("<color=yellow>{}</color>", text), isError);
}

void SendMsgAndroidUtil::WatchDiagnostics(DiagnosticWatcher watcher) { Watcher() = std::move(watcher); }

// Destroys the helper and drops waiting callbacks without running them. A later use of State()
// starts afresh.
void SendMsgAndroidUtil::ReleaseProcessState() { StateSlot().reset(); }

void SendMsgAndroidUtil::Update() {
  // Takes the same path as a reported custom reward, so without a receiver it only logs.
  if (Input::Of(GetScene()).GetButtonDown("Space")) DispatchCustomAdReward(kSpaceKeyReward);
}

}  // namespace vox
