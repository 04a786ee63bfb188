#pragma once
// Turns device controls into the virtual input layer's buttons and axes through the bindings.
// The device shell names what happened ("key:W" went down, the mouse moved 3 along "mouse:x");
// this class keeps which controls are held and writes the buttons and axes they drive.
//
// It writes only what its bindings name, and only when a control of theirs changes (motion axes
// also at each frame start), so whatever else sets buttons and axes directly (a bot, the touch
// controls) is left alone.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/InputBindings.h"

namespace vox {

class Input;

class ControlFeed {
 public:
  // Marks the layer as fed by devices (Input::FedByDevices).
  ControlFeed(InputBindings bindings, Input& input);

  // Sets every motion axis to 0: their values are the motion of one frame.
  void BeginFrame();
  // A control went down or up; a second Press of a held control changes nothing.
  void Press(const std::string& control);
  void Release(const std::string& control);
  // Lets go of every held control (the window lost the focus and will not see them go up).
  void ReleaseAll();
  // Adds `amount` of a motion ("mouse:x", ...) to the axes bound to it, times their scale.
  void Move(const std::string& motion, float amount);
  // The application gained or lost the input focus; losing it lets go of every control.
  void ReportFocus(bool focused);

 private:
  bool AnyHeld(const std::vector<std::string>& controls) const;
  // Rewrites the buttons and key axes that `control` is part of.
  void Refresh(const std::string& control);

  InputBindings bindings_;
  Input& input_;
  std::set<std::string> held_;
};

}  // namespace vox
