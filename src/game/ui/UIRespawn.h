#pragma once
// The death panel. Every frame, while the local player's health is 0, it shows `panel` and holds
// the game still on this device; its button then returns the user to the first screen.
//
// What holds still depends on what runs here:
//   client  the scene's time scale is 0: physics, timers and every timed update of this device
//           stop, and nothing on the server is touched;
//   host    the server shares this scene and its clock, and a time scale of 0 would stop the
//           world, the saves and every other player with it. So the time scale stays 1 and only
//           the user's own character is held: its first-person movement is switched off.
//
// The button's one listener (assigned every frame): the "ReturnMenu" message to the phone's side,
// the respawn command (a host ends its session and loads the first scene), then the freeze is
// lifted. A server takes the respawn only from its host's own player, so a client also leaves the
// session itself and loads the first scene, instead of staying dead behind the panel.
//
// A freeze this component made is also lifted when the player lives again without the button
// (healed), and when there is no local player any more (the player went with its session); the
// panel is then hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"

namespace vox {

class FirstPersonControllerImproved;
class GameObject;

class UIRespawn : public Component {
 public:
  GameObject* panel = nullptr;  // shown exactly while the local player is dead
  UIButton button;
  std::string title = "You Died.";

  bool IsShown() const;
  // Whether this component holds the game still now.
  bool Frozen() const { return frozeTime_ || frozenMovement_ != nullptr; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Freeze(bool host);
  void Unfreeze();
  void Respawn();

  bool frozeTime_ = false;
  FirstPersonControllerImproved* frozenMovement_ = nullptr;  // the movement held on a host
};

}  // namespace vox
