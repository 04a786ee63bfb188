#pragma once
// Where the touch controls stand on a screen of a given size (window pixels, y down): the joystick
// floats in the lower left, the look area is the right half, the action buttons (jump, hit,
// place) sit in the lower right with the rise and sink buttons above them, and the inventory and
// pause buttons at the top right, above the chat. Sizes grow with screens larger than 720 pixels
// on their short side.
#include <glm/vec2.hpp>

#include "engine/gui/UIRect.h"

namespace vox {

struct TouchCircle {
  glm::vec2 center{0.0f};
  float radius = 0.0f;
};

struct TouchLayout {
  // Where the top-right buttons end: the chat's panel starts this far down in touch mode.
  static constexpr float kTopRowBottom = 84.0f;

  UIRect joystickArea;
  glm::vec2 joystickRest{0.0f};
  UIRect lookArea;
  TouchCircle jump;
  TouchCircle hit;
  TouchCircle place;
  TouchCircle rise;
  TouchCircle sink;
  TouchCircle inventory;
  TouchCircle pause;

  static TouchLayout For(glm::vec2 screen);
};

}  // namespace vox
