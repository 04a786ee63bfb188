#pragma once
// A rectangle of the gui that reports what the pointer does to it, as events:
//   pointer   enter, exit, down, up, click (a press and release on the area, not ending a drag)
//   drag      begin, move (every frame of the drag), end: delivered to the area the drag began on
//   drop      delivered to the area under the pointer when a drag is released there, with the
//             area the drag came from
// A drop always comes before the end of its drag: ends are held back to the end of the gui frame
// (FinishFrame, run by Gui::EndFrame), after every area has been drawn. Releasing a drag over the
// area it began on delivers a drop to that area itself. A drag whose area is not drawn in a frame
// (its panel closed) ends in that frame. An area destroyed during a drag reports nothing more and
// is never handed to a drop.
//
// Drags go through ImGui's drag-and-drop payload, which carries the source area; a drag begins
// once the pointer moves a few pixels with a button held, with whichever button pressed it.
#include <cstdint>
#include <functional>

#include "engine/gui/UIRect.h"

namespace vox {

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

struct PointerEvent {
  PointerButton button = PointerButton::Primary;
  float x = 0.0f;  // pointer position, screen pixels
  float y = 0.0f;
};

class UIPointerArea {
 public:
  using Handler = std::function<void(const PointerEvent&)>;
  using DropHandler = std::function<void(UIPointerArea& source, const PointerEvent&)>;

  UIPointerArea();
  ~UIPointerArea();
  UIPointerArea(const UIPointerArea&) = delete;
  UIPointerArea& operator=(const UIPointerArea&) = delete;

  Handler onEnter, onExit, onDown, onUp, onClick;
  Handler onBeginDrag, onDrag, onEndDrag;
  DropHandler onDrop;
  // Whatever the area belongs to, for the receiver of a drop to find the source's owner.
  void* owner = nullptr;

  // Where Draw last put the area.
  UIRect rect;

  bool Hovered() const { return hovered_; }
  bool Dragging() const { return dragging_; }
  // A drag from another area was over this one in the current gui frame.
  bool DropHovered() const;
  // The area was clicked with that button in the current gui frame (after its Draw).
  bool Clicked(PointerButton button) const;

  // Places the area at the ImGui cursor of the current window and delivers its events.
  void Draw(float width, float height);

  // Ends the drags whose area did not carry them this frame. Gui::EndFrame calls it.
  static void FinishFrame();

 private:
  void Deliver(const Handler& handler, PointerButton button) const;
  void HandleDragSource();
  void HandleDropTarget();

  uint64_t serial_;
  bool hovered_ = false;
  bool dragging_ = false;
  PointerButton pressedButton_ = PointerButton::Primary;
  PointerButton dragButton_ = PointerButton::Primary;
  int drawnFrame_ = -1;
  int dragFrame_ = -1;
  int dropHoveredFrame_ = -1;
  int clickedFrame_ = -1;
};

}  // namespace vox
