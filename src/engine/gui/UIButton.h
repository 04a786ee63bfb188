#pragma once
// A push button with one click listener.
//
// The listener is a single callable, not a list: the game assigns it every frame, and assigning
// replaces it, so a click runs its action exactly once however many frames it was assigned in.
// A button that is hidden or not interactable ignores clicks.
#include <functional>
#include <string>

#include "engine/gui/UIRect.h"

namespace vox {

class UIButton {
 public:
  std::string label;
  bool interactable = true;
  bool shown = true;
  std::function<void()> onClick;

  // Where Draw last put the button, and in which gui frame (-1: never).
  UIRect rect;
  int drawnFrame = -1;

  // Drawn in the gui frame that ran last (or is running).
  bool DrawnLastFrame() const;

  // Runs the listener when shown and interactable. True when it ran.
  bool Click();

  // Draws at the ImGui cursor of the current window (greyed out when not interactable, nothing
  // when hidden) and runs Click() on a click. A size of 0 on an axis fits the label.
  bool Draw(float width = 0.0f, float height = 0.0f);
};

}  // namespace vox
