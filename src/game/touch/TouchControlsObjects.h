#pragma once
// Builds the touch controls into a scene: the root with its TouchControls, the panel of the
// joystick (MobileJoystick), the look area (LookArea), the action buttons (virtual buttons "Jump",
// "MouseL" held, "MouseR" tapped) and the rise and sink buttons (ButtonDown, ButtonUp, the sink's
// tap also DownButtonClick), and beside the panel the inventory button (it presses "I"; its
// Ad1001 hides the panel while the inventory window is open) and the pause button. Each control
// carries its art. Made after the other screens, the controls draw under all their windows.
#include <functional>

namespace vox {

class Scene;
class TouchControls;

struct TouchControlsHooks {
  // Whether the inventory window is open now.
  std::function<bool()> inventoryOpen;
  // The pause button's tap.
  std::function<void()> openPauseMenu;
  // Whether the game is paused now: the controls hide (and let go of what they held) meanwhile.
  std::function<bool()> paused;
};

TouchControls& CreateTouchControls(Scene& scene, const TouchControlsHooks& hooks);

}  // namespace vox
