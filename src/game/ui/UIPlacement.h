#pragma once
// Where a screen element of the game stands, in screen pixels (origin top left, y down): `rect`'s
// corner is where the element is drawn, its size what the drawing last measured. A window moves
// by moving this corner; UIKeepInScreen clamps it.
#include "engine/core/Component.h"
#include "engine/gui/UIRect.h"

namespace vox {

class UIPlacement : public Component {
 public:
  UIRect rect;
};

}  // namespace vox
