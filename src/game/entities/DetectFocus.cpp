/*
 * Copies the input layer's focus flag into the class-wide one when the report count moves.
 */
#include "game/entities/DetectFocus.h"

#include "engine/platform/Input.h"

namespace vox {

void DetectFocus::Update() {
  const Input& input = Input::Of(GetScene());
  if (input.FocusReports() == reportsSeen_) return;
  reportsSeen_ = input.FocusReports();
  focused = input.HasFocus();
}

}  // namespace vox
