#pragma once
// What the rise and sink buttons share: the player object found at each press, and the first-person
// movement of that object told to leave the height alone while the button is held
// (FirstPersonControllerImproved::heightHolds), so gravity does not pull against the button and
// no fall speed builds up under it.
//
// The press's object is checked every frame: once it is no longer the scene's player (it was
// destroyed, the session ended) the press ends there.
#include "engine/core/Component.h"

namespace vox {

class GameObject;

class HeightButton : public Component {
 public:
  GameObject* player = nullptr;
  bool isdown = false;

  void PointerDown();
  void PointerUp();

 protected:
  // The held press's player, nullptr (and the press over) when it is gone.
  GameObject* HeldPlayer();
  void OnDisable() override { PointerUp(); }

 private:
  void Hold(bool hold);
  bool holding_ = false;
};

}  // namespace vox
