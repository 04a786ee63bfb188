/*
 * Derives each position from the screen size alone, with the buttons measured from the right edge.
 */
#include "game/touch/TouchLayout.h"

#include <algorithm>

namespace vox {

TouchLayout TouchLayout::For(glm::vec2 screen) {
  const float w = screen.x;
  const float h = screen.y;
  // On 1920 x 1080, u is 1.5, so jump lands at (1770, 930) with radius 87. Smaller screens keep u
  // at 1.
  const float u = std::max(1.0f, std::min(w, h) / 720.0f);
  TouchLayout layout;
  layout.joystickArea = UIRect{0.0f, h * 0.35f, w * 0.45f, h * 0.65f};
  layout.joystickRest = glm::vec2(std::max(150.0f * u, w * 0.12f), h - 150.0f * u);
  layout.lookArea = UIRect{w * 0.5f, 0.0f, w * 0.5f, h};
  layout.jump = {{w - 100.0f * u, h - 100.0f * u}, 58.0f * u};
  layout.hit = {{w - 245.0f * u, h - 80.0f * u}, 46.0f * u};
  layout.place = {{w - 100.0f * u, h - 245.0f * u}, 46.0f * u};
  layout.sink = {{w - 245.0f * u, h - 215.0f * u}, 38.0f * u};
  layout.rise = {{w - 245.0f * u, h - 310.0f * u}, 38.0f * u};
  // Not scaled by u: the lower edge stays at 42 + 28 = 70, above the fixed kTopRowBottom.
  layout.pause = {{w - 42.0f, 42.0f}, 28.0f};
  layout.inventory = {{w - 108.0f, 42.0f}, 28.0f};
  return layout;
}

}  // namespace vox
