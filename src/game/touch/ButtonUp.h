#pragma once
// The sink button: while held it moves the player object straight down, faster the longer it is
// held (t falls by 5 units per second, every second), with no lower bound; the speed is never
// reset. DownButtonClick switches the player's character controller back on (bound to the
// button's tap).
#include "game/touch/HeightButton.h"

namespace vox {

class ButtonUp : public HeightButton {
 public:
  float t = 0.0f;  // vertical speed, units per second, 0 or less

  void OnPointerDown() { PointerDown(); }
  void OnPointerUp() { PointerUp(); }
  void DownButtonClick();

 protected:
  void Update() override;
};

}  // namespace vox
