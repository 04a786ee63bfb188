/*
 * Ties a press to one finger, from OnPointerDown to Release; a lift and a deactivation both end
 * there, so the virtual button is let go and onUp runs either way.
 */
#include "game/touch/TouchButton.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace vox {

void TouchButton::OnEnable() { TouchPointers::Of(GetScene()).AddHandler(this); }

void TouchButton::OnDisable() {
  TouchPointers::Of(GetScene()).RemoveHandler(this);
  // Hidden while held: its finger is never heard again, so the press ends here.
  if (pressed_) Release(false);
}

// The rim counts as inside.
bool TouchButton::Contains(glm::vec2 point) const { return glm::distance(point, center) <= radius; }

bool TouchButton::OnPointerDown(const FingerEvent& event) {
  if (pressed_) return false;
  pressed_ = true;
  finger_ = event.id;
  if (!virtualButton.empty()) Input::Of(GetScene()).SetButton(virtualButton, true);
  if (onDown) onDown();
  return true;
}

void TouchButton::OnPointerUp(const FingerEvent& event) {
  if (pressed_ && event.id == finger_) Release(Contains(event.position));
}

void TouchButton::Release(bool click) {
  // Cleared before the callbacks run: if onUp or onClick deactivates this button, OnDisable finds
  // no press and does not release it twice.
  pressed_ = false;
  if (!virtualButton.empty()) Input::Of(GetScene()).SetButton(virtualButton, false);
  if (onUp) onUp();
  if (click && onClick) onClick();
}

}  // namespace vox
