#pragma once
// The ad component of the scene: reacts to two calls from the Android side, by name on its
// object "AndroidAds" (IncomingCalls.h):
//   VideoHandleAds1("0" / "1")  hides / shows the authored object Obj (every frame follows
//                               HuiTuiID; any other text changes nothing)
//   VideoHandleAds(any)         moves the local player's object to (0, 60, 0) on this client
// Its other hooks are public operations without effect.
//
// One per run: the first made stays registered until it is destroyed; one made while another is
// registered destroys its own object. Obj must live as long as this object (a child of it).
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace vox {

class GameObject;

class AndroidAds : public Component {
 public:
  // The registered ad component, nullptr while there is none.
  static AndroidAds* First();

  GameObject* Obj = nullptr;
  int32_t HuiTuiID = 0;

  void VideoHandleAds1(std::string_view value);
  void VideoHandleAds(std::string_view value);
  void ChaPingShow() {}
  void ShiPinShow() {}
  void Quit() {}
  void SetMoreGame() {}
  void SetHuTui() {}
  void HengFuShow(int) {}
  void HengFuClose(int) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 private:
  void VideoHandleAds1Call(const HandlerArgs& args);
  void VideoHandleAdsCall(const HandlerArgs& args);
  void IgnoredCall(const HandlerArgs&) {}
};

}  // namespace vox
