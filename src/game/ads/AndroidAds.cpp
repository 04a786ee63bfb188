/*
 * Registers one ad component for the run and turns named calls into a changed flag or a moved
 * player. CallHandler picks an adapter by name, the adapter extracts the text and passes it to the
 * public method. VideoHandleAds1 only stores the flag; Update later applies it to Obj.
 */
#include "game/ads/AndroidAds.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/android/AndroidCallText.h"
#include "game/entities/LocalPlayer.h"
#include "game/entities/RewardSpot.h"

namespace vox {

namespace {

AndroidAds* firstAds = nullptr;

// The view points into `args`, so it must not be kept after the call. Without a single text
// argument it is empty, which VideoHandleAds1 ignores while VideoHandleAds still moves the player.
std::string_view TextOf(const HandlerArgs& args) {
  const std::string* text = AndroidCallText(args);
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

}  // namespace

AndroidAds* AndroidAds::First() { return firstAds; }

void AndroidAds::Awake() {
  if (firstAds == nullptr) {
    firstAds = this;
  } else {
    GetScene().Destroy(Object());
  }
}

void AndroidAds::OnDestroy() {
  // A duplicate is destroyed as well, and must not unregister the first one.
  if (firstAds == this) firstAds = nullptr;
}

void AndroidAds::Update() {
  if (Obj == nullptr) return;
  if (HuiTuiID == 0) Obj->SetActive(false);
  if (HuiTuiID == 1) Obj->SetActive(true);
}

void AndroidAds::VideoHandleAds1(std::string_view value) {
  if (value == "0") HuiTuiID = 0;
  if (value == "1") HuiTuiID = 1;
}

void AndroidAds::VideoHandleAds(std::string_view) {
  if (GameObject* player = ScenePlayerObject(GetScene())) player->transform.position = kRewardSpot;
}

bool AndroidAds::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<AndroidAds> kHandlers{
      {"VideoHandleAds1", &AndroidAds::VideoHandleAds1Call},
      {"VideoHandleAds", &AndroidAds::VideoHandleAdsCall},
      {"ChaPingShow", &AndroidAds::IgnoredCall},
      {"ShiPinShow", &AndroidAds::IgnoredCall},
      {"Quit", &AndroidAds::IgnoredCall},
      {"SetMoreGame", &AndroidAds::IgnoredCall},
      {"SetHuTui", &AndroidAds::IgnoredCall},
      {"HengFuShow", &AndroidAds::IgnoredCall},
      {"HengFuClose", &AndroidAds::IgnoredCall},
  };
  // The base class is asked only when the table reports the name as not handled.
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void AndroidAds::VideoHandleAds1Call(const HandlerArgs& args) { VideoHandleAds1(TextOf(args)); }
void AndroidAds::VideoHandleAdsCall(const HandlerArgs& args) { VideoHandleAds(TextOf(args)); }

}  // namespace vox
