#pragma once
// The game's link to the app's Android side (AndroidSide.h).
//
// Outgoing: each game event (a screen shown, a button pressed, the music switched, the settings
// opened) becomes one text, handed to the method "invoke" of the Android-side helper object.
// Without a helper object (no Android side, or its class missing) every text is skipped and the
// game runs unchanged.
//
// Rewards: a rewarded video is asked for by key ("Reward" + its kind); its callback waits in the
// registry until the Android side reports that key back (ReciveAndroidMsgUtil::GetAndroidMsg),
// runs once and is removed. A custom reward goes to the one custom-reward receiver.
//
// Two parts, two lifetimes. The process-wide part (the helper object, the reward callbacks, the
// custom-reward receiver) is made on first use of any operation and lives to the end of the
// process, across scene loads. The scene part is this component, on the scene's object "Util"
// beside a ReciveAndroidMsgUtil (where the Android side's calls arrive): Instance(scene) makes it
// on the first use in each scene.
//
// Diagnostics go to the hook Log, which shows nothing in the game; the texts logged as errors
// also go to the error log. Main loop only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/android/SharedCallback.h"

namespace vox {

class Scene;

class SendMsgAndroidUtil : public Component {
 public:
  // The name of the method of the helper object that receives every text.
  static constexpr std::string_view methodNameStr = "invoke";

  // The scene's bridge: its "Util" object, made on first use in this scene.
  static SendMsgAndroidUtil& Instance(Scene& scene);

  // The fully qualified name of the Android-side helper class: the build's setting unless the
  // program chose another (SetJavaClass) before the first use.
  static const std::string& JavaClassStr();
  static void SetJavaClass(std::string className);
  // Whether the helper object exists (made on first use).
  static bool HasJavaObject();

  // --- Outgoing messages (the text sent, if the helper object exists)
  static void NotifyMessage(std::string_view msg);                    // "Msg" + msg
  static void NotifyGameWin();                                        // "NotifyGameWin"
  static void NotifyGameOver();                                       // "NotifyGameOver"
  static void ClickOpenSettingBtn(bool isOpen);                       // "OpenSetting" / "CloseSetting"
  static void ClickPauseBtn(bool isPause);                            // "PauseGame" / "ContinueGame"
  static void ClickSelectBtn(std::string_view btnName);               // "Click" + btnName
  static void ClickOpenUIBtn(std::string_view uiName, bool isOpen);   // "Open"/"Close" + uiName
  static void LoadScene(std::string_view scenceName);                 // "Load" + scenceName

  // --- Reward requests
  // Registers `act` under "Reward" + adType and sends that key; nothing but a diagnostic when
  // adType is empty.
  static void ClickWatchAdBtn(std::string_view adType, AdCallback act);
  // Makes `act` the custom-reward receiver and sends the request text.
  static void AddCustomAdReward(CustomRewardCallback act);

  // --- The reward registry
  // Adds, or replaces another callback of the key (a diagnostic); the same callback again is
  // nothing.
  static void AddAdListener(std::string_view key, AdCallback act);
  static void RemoveAdListener(std::string_view key);
  static bool CheckRegister(std::string_view key);
  // A report of `key` from the Android side: "fall" runs the failure callback `act` of this
  // bridge; a registered key runs its callback once and removes it; an unregistered key (or one
  // reported twice) is an error and runs nothing.
  void DispatchRewardEvent(std::string_view key);
  // Hands `num` to the custom-reward receiver, if there is one.
  static void DispatchCustomAdReward(int32_t num);

  // The failure callback, run when the Android side reports "fall".
  AdCallback act;

  // --- Diagnostics
  // The diagnostic hook: the text, wrapped for display as "<color=yellow>{0}</color>", is shown
  // nowhere; an error also goes to the error log.
  static void Log(std::string_view text, bool isError = false);
  // Gives every diagnostic, as wrapped, to `watcher` (tests); an empty one stops watching.
  using DiagnosticWatcher = std::function<void(const std::string& shown, bool isError)>;
  static void WatchDiagnostics(DiagnosticWatcher watcher);

  // Drops the process-wide part (the helper object, the reward callbacks, the custom-reward
  // receiver); the next use makes it again. The program calls it before its Android side goes.
  static void ReleaseProcessState();

  // The Space key (the virtual button "Space") hands a custom reward of 100.
  void Update() override;
  void OnDestroy() override;

 private:
  static void Send(std::string_view text);
};

}  // namespace vox
