#pragma once
// The look area of the touch controls: a finger dragged across it turns the view. Its motion, in
// window pixels, times `scale` (the mouse's own factor, so a drag turns the view as far as the
// same mouse motion would) goes out on the virtual axes "Mouse X" (right positive) and "Mouse Y"
// (up positive) as the motion of one frame, then back to 0 until the finger moves again. One
// finger at a time; the buttons on it take their fingers first.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/gui/UIRect.h"
#include "engine/platform/TouchPointers.h"
#include "engine/platform/VirtualAxis.h"

namespace vox {

class LookArea : public Component, public PointerHandler {
 public:
  UIRect area;
  float scale = 0.1f;

  bool Dragging() const { return dragging_; }

  bool Contains(glm::vec2 point) const override { return area.Contains(point.x, point.y); }
  bool OnPointerDown(const FingerEvent& event) override;
  void OnPointerMove(const FingerEvent& event) override;
  void OnPointerUp(const FingerEvent& event) override;
  // Under every button that stands on it.
  int Layer() const override { return -1; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  VirtualAxis horizontal_;
  VirtualAxis vertical_;
  glm::vec2 motion_{0.0f};  // since the last frame, window pixels
  bool dragging_ = false;
  int64_t finger_ = 0;
};

}  // namespace vox
