/*
 * Decides each frame whether the controls show and where they stand. One TouchLayout is computed
 * from the current screen size and handed to the joystick, the look area and the buttons, so a
 * resize takes effect on the next Update.
 */
#include "game/touch/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/TouchPointers.h"
#include "game/entities/LocalPlayer.h"
#include "game/touch/LookArea.h"
#include "game/touch/MobileJoystick.h"
#include "game/touch/TouchButton.h"
#include "game/touch/TouchLayout.h"

namespace vox {

namespace {
void Place(TouchButton* button, const TouchCircle& circle) {
  if (button == nullptr) return;
  button->center = circle.center;
  button->radius = circle.radius;
}
}  // namespace

void TouchControls::Update() {
  Scene& scene = GetScene();
  // An unset `paused` counts as not paused.
  const bool playing = ClientLocalPlayer(scene) != nullptr && !(paused && paused());
  // Showing comes before the layout below, so controls that reappear are placed for the current
  // screen in the same Update.
  if (shown != nullptr && shown->ActiveSelf() != playing) shown->SetActive(playing);
  if (!playing) return;

  const TouchLayout layout = TouchLayout::For(TouchPointers::Of(scene).ScreenSize());
  if (joystick != nullptr) {
    joystick->area = layout.joystickArea;
    // The layout is in window pixels, y down, while the joystick's rest is y up.
    joystick->SetRestPosition(joystick->ToScreen(layout.joystickRest));
  }
  if (look != nullptr) look->area = layout.lookArea;
  Place(jump, layout.jump);
  Place(hit, layout.hit);
  Place(place, layout.place);
  Place(rise, layout.rise);
  Place(sink, layout.sink);
  Place(inventory, layout.inventory);
  Place(pause, layout.pause);
}

}  // namespace vox
