#pragma once
// An on-screen button of the touch controls: a finger that lands in its circle (centre, radius,
// window pixels) takes it, and it is held until that finger lifts, wherever the finger goes. A
// second finger on a held button is not taken.
//
// What a press does: `virtualButton` (when named) is held on the scene's input layer exactly while
// the button is (a tap shorter than a frame still counts as that frame's press and release);
// onDown and onUp run at the press and the release; onClick runs at a release inside the circle.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/platform/TouchPointers.h"

namespace vox {

class TouchButton : public Component, public PointerHandler {
 public:
  glm::vec2 center{0.0f};
  float radius = 0.0f;
  std::string virtualButton;
  std::function<void()> onDown;
  std::function<void()> onUp;
  std::function<void()> onClick;

  bool Pressed() const { return pressed_; }

  bool Contains(glm::vec2 point) const override;
  bool OnPointerDown(const FingerEvent& event) override;
  void OnPointerMove(const FingerEvent&) override {}
  void OnPointerUp(const FingerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Release(bool click);
  bool pressed_ = false;
  int64_t finger_ = 0;
};

}  // namespace vox
