#pragma once
// The title bar of a window: dragging it moves the window, its close button closes it. The
// component sits on the title bar's object, a child of the window's object, whose UIPlacement says
// where the window stands. The window's own drawing calls DrawTitleBar at the top of its ImGui
// window.
//
// Hooks for the window's own components, called by name on the window object (a missing handler
// is fine): "OnWindowDrag" with the pointer's x, y and its movement dx, dy (floats, pixels) at each
// step of a drag, before the window moves; "OnWindowClose" (no argument) before it closes.
// When first shown it tells the phone's side that a window is up ("BackView").
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIRect.h"

namespace vox {

class GameObject;

// A pointer during a drag: where it is and how far it moved since the previous event, in pixels.
struct PointerDrag {
  float x = 0.0f;
  float y = 0.0f;
  float dx = 0.0f;
  float dy = 0.0f;
};

class UIWindow : public Component {
 public:
  enum class CloseOption : int32_t { DoNothing = 0, DeactivateWindow = 1, DestroyWindow = 2 };

  CloseOption onClose = CloseOption::DeactivateWindow;
  // The window's object; the parent of the title bar, found when the component is added.
  GameObject* window = nullptr;
  std::string title;
  // Shown: the bar has a close button, whose one listener is OnClose. Hidden: the window cannot
  // be closed by a click.
  UIButton closeButton;
  // Where DrawTitleBar last put the bar (the part that drags).
  UIRect barRect;

  // One step of a drag on the title bar (its start, each move and its end alike): the window's
  // hook, then the window moves by the pointer's movement.
  void HandleDrag(const PointerDrag& event);
  // The window's hook, then what onClose says: hide the window, destroy it, or nothing more.
  void OnClose();

  // Draws the bar across the current ImGui window: the title, the close button at the right end,
  // and a drag area that calls HandleDrag while the left button holds it.
  void DrawTitleBar();

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool dragging_ = false;
};

}  // namespace vox
