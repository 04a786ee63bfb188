/*
 * Keeps the set of held controls and derives the bound buttons and key axes from it. Press and
 * Release call Refresh only when the set really changes, and Refresh recomputes the affected
 * bindings from the whole set, not from the single event. Motion axes bypass the set: BeginFrame
 * zeroes them and Move adds to them, so BeginFrame has to come before the frame's moves.
 */
#include "engine/platform/ControlFeed.h"

#include <algorithm>

#include "engine/platform/Input.h"

namespace vox {

namespace {
bool Names(const std::vector<std::string>& controls, const std::string& control) {
  return std::find(controls.begin(), controls.end(), control) != controls.end();
}
}  // namespace

ControlFeed::ControlFeed(InputBindings bindings, Input& input) : bindings_(std::move(bindings)), input_(input) {
  input_.SetFedByDevices(true);
}

void ControlFeed::BeginFrame() {
  for (const MotionAxisBinding& binding : bindings_.MotionAxes()) input_.SetAxis(binding.axis, 0.0f);
}

void ControlFeed::Press(const std::string& control) {
  if (held_.insert(control).second) Refresh(control);
}

void ControlFeed::Release(const std::string& control) {
  // A copy: `control` may be the held element itself (ReleaseAll), which the erase frees.
  const std::string released = control;
  if (held_.erase(released) != 0) Refresh(released);
}

void ControlFeed::ReleaseAll() {
  while (!held_.empty()) Release(*held_.begin());
}

void ControlFeed::Move(const std::string& motion, float amount) {
  for (const MotionAxisBinding& binding : bindings_.MotionAxes()) {
    if (binding.motion == motion) input_.SetAxis(binding.axis, input_.GetAxis(binding.axis) + amount * binding.scale);
  }
}

void ControlFeed::ReportFocus(bool focused) {
  // Done first, so the buttons and key axes are already let go when the focus report is counted.
  if (!focused) ReleaseAll();
  input_.ReportFocus(focused);
}

bool ControlFeed::AnyHeld(const std::vector<std::string>& controls) const {
  return std::any_of(controls.begin(), controls.end(), [this](const std::string& c) { return held_.contains(c); });
}

void ControlFeed::Refresh(const std::string& control) {
  for (const ButtonBinding& binding : bindings_.Buttons()) {
    // A button bound to two controls stays held until both are up.
    if (Names(binding.controls, control)) input_.SetButton(binding.button, AnyHeld(binding.controls));
  }
  for (const KeyAxisBinding& binding : bindings_.KeyAxes()) {
    if (Names(binding.positive, control) || Names(binding.negative, control)) {
      // Opposite sides held together cancel out, 1 - 1 = 0, and two controls held on one side
      // still give 1, not 2.
      const float value = (AnyHeld(binding.positive) ? 1.0f : 0.0f) - (AnyHeld(binding.negative) ? 1.0f : 0.0f);
      input_.SetAxis(binding.axis, value);
    }
  }
}

}  // namespace vox
