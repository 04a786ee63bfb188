#pragma once
// The watch-video button: asks for the rewarded video "GetItem"; once rewarded it unlocks two
// controls for good (the stored setting "WatchAb" = 1 survives restarts).
//
// Buttons: [0] the watch-video button, [1] and [2] the controls it unlocks. This object and
// Buttons[0] are shown exactly while locked, Buttons[1] and [2] exactly once unlocked. The
// buttons must live as long as this object (siblings or children under one parent).
//
// A reward reported after this object was destroyed (a scene load in between) still stores the
// unlock, so the video watched is not lost; it touches none of the destroyed objects.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/android/SharedCallback.h"

namespace vox {

class GameObject;

class WatchVedio : public Component {
 public:
  static constexpr std::string_view kUnlockSetting = "WatchAb";
  static constexpr std::string_view kAdType = "GetItem";

  std::vector<GameObject*> Buttons;

  // Bound to the watch-video button.
  void Blast();

  void Awake() override;
  void Start() override;

 private:
  void ShowUnlocked(bool unlocked);

  OwnerToken owner_;
  AdCallback reward_;  // one callback for every request: asking twice is one request
};

}  // namespace vox
