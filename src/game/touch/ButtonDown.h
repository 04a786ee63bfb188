#pragma once
// The rise button: while held it lifts the player object straight up, faster the longer it is
// held (t grows by 10 units per second, every second), at most 50 units above the height where
// the press began; higher up nothing happens until the next press. The speed is never reset: the
// next press starts at the speed the last one reached. The object moves directly, outside the
// movement controller, and its owner's position reaches the server like any other move.
#include "game/touch/HeightButton.h"

namespace vox {

class ButtonDown : public HeightButton {
 public:
  float t = 0.0f;  // upward speed, units per second
  float x = 0.0f;  // the player's height when the press began

  void OnPointerDown();
  void OnPointerUp() { PointerUp(); }

 protected:
  void Update() override;
};

}  // namespace vox
