/*
 * Shows either the watch button or the controls it unlocks, following one stored setting that
 * Start reads and the reward callback writes.
 */
#include "game/ads/WatchVedio.h"

#include "engine/core/GameObject.h"
#include "engine/platform/StoredSettings.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

namespace {

void Show(GameObject* object, bool shown) {
  if (object != nullptr && !object->IsDestroyed()) object->SetActive(shown);
}

}  // namespace

void WatchVedio::Awake() {
  // The weak token is captured by value, so it can be tested without touching `this`, which may be
  // gone by then.
  reward_ = AdCallback([owner = owner_.Weak(), this] {
    StoredSettings::Process().SetInt(kUnlockSetting, 1);
    if (owner.lock() != nullptr) ShowUnlocked(true);
  });
}

void WatchVedio::Start() { ShowUnlocked(StoredSettings::Process().GetInt(kUnlockSetting, 0) != 0); }

void WatchVedio::Blast() { SendMsgAndroidUtil::ClickWatchAdBtn(kAdType, reward_); }

void WatchVedio::ShowUnlocked(bool unlocked) {
  Show(&Object(), !unlocked);
  for (size_t i = 0; i < Buttons.size(); ++i) Show(Buttons[i], i == 0 ? !unlocked : unlocked);
}

}  // namespace vox
