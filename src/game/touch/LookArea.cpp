/*
 * Gathers finger motion between frames and hands it out once per frame. OnPointerMove and
 * OnPointerUp add to motion_, then Update publishes the sum on both axes and clears it. Motion
 * counts only from the finger that began the drag.
 */
#include "game/touch/LookArea.h"

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace vox {

namespace {
constexpr const char* kHorizontal = "Mouse X";
constexpr const char* kVertical = "Mouse Y";
}  // namespace

void LookArea::OnEnable() {
  Input& input = Input::Of(GetScene());
  input.UnRegisterVirtualAxis(kHorizontal);
  input.UnRegisterVirtualAxis(kVertical);
  horizontal_ = VirtualAxis(input, kHorizontal);
  vertical_ = VirtualAxis(input, kVertical);
  TouchPointers::Of(GetScene()).AddHandler(this);
}

void LookArea::OnDisable() {
  TouchPointers::Of(GetScene()).RemoveHandler(this);
  horizontal_.Remove();
  vertical_.Remove();
  dragging_ = false;
  motion_ = glm::vec2(0.0f);
}

bool LookArea::OnPointerDown(const FingerEvent& event) {
  if (dragging_) return false;
  dragging_ = true;
  finger_ = event.id;
  return true;
}

void LookArea::OnPointerMove(const FingerEvent& event) {
  if (dragging_ && event.id == finger_) motion_ += event.delta;
}

void LookArea::OnPointerUp(const FingerEvent& event) {
  if (!dragging_ || event.id != finger_) return;
  // The lift's own delta still counts, and motion_ stays for the next Update to send, so a short
  // flick is not lost.
  motion_ += event.delta;
  dragging_ = false;
}

void LookArea::Update() {
  // Window pixels count y down; the look's vertical axis counts up.
  horizontal_.Update(motion_.x * scale);
  // A drag of 20 pixels up gives motion_.y = -20 and, at scale 0.1, an axis value of 2.
  vertical_.Update(-motion_.y * scale);
  motion_ = glm::vec2(0.0f);
}

}  // namespace vox
