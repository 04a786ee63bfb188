#pragma once
// A floating joystick: where the finger lands (inside `area`) becomes the joystick's centre, the
// knob follows the finger up to MovementRange away, and the knob's offset from the centre, divided
// by MovementRange, is published on the virtual axes "Horizontal" and "Vertical" (right and up
// positive, each within -1..1), which the first-person movement reads like the keys.
//
// Positions are screen units with y up (x right from the left edge, y up from the bottom edge),
// so "up" on the screen is a positive vertical axis; the pointer's window pixels are turned into
// them with the screen's height.
//
// The knob closes in on the finger with a smoothing weight (lerpFactor) that grows by
// lerpMultiplier per second of drag from 0 at each press; the drag step is replayed every frame
// while the finger is down, so it reaches a finger that holds still. After release the knob glides
// back to its rest position the same way with the axes frozen at their last values, and once it
// is within 1 unit of rest both axes become exactly 0.
//
// Activation registers the used axes (replacing any axis of those names), deactivation removes
// them; the first activation takes the rest position from `m_StartPos`' current value (the layout
// may move it later while the joystick rests: SetRestPosition).
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/gui/UIRect.h"
#include "engine/platform/TouchPointers.h"
#include "engine/platform/VirtualAxis.h"

namespace vox {

enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class MobileJoystick : public Component, public PointerHandler {
 public:
  int32_t MovementRange = 100;
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  bool lerp = true;
  float lerpFactor = 0.0f;
  float lerpMultiplier = 7.5f;
  bool onTouch = false;
  bool onJoystickDrag = false;
  std::optional<glm::vec3> storedData;  // the last drag's pointer position
  float x = 0.0f;
  float y = 0.0f;
  bool allowDoubleTap = false;
  bool doubleTap = false;
  float tapTimer = 0.0f;
  float tapLimit = 0.3f;
  glm::vec3 m_StartPos{0.0f};
  glm::vec3 m_TouchPos{0.0f};
  bool m_UseX = false;
  bool m_UseY = false;
  VirtualAxis m_HorizontalVirtualAxis;
  VirtualAxis m_VerticalVirtualAxis;

  // Where a finger may land to take the joystick, in window pixels (y down).
  UIRect area;
  // The knob's position, screen units with y up.
  glm::vec3 knob{0.0f};

  void CreateVirtualAxes();
  void SetStartPosition() { m_StartPos = knob; }
  // Moves the rest position (the screen changed size); a resting knob moves with it.
  void SetRestPosition(glm::vec3 rest);

  // The pointer at `pointer` (screen units, y up).
  void PointerDown(glm::vec3 pointer);
  void OnDrag(glm::vec3 pointer, bool updateAxis);
  void PointerUp();
  void UpdateVirtualAxes(glm::vec3 value);
  void onReset();

  // The touch controls' routing (window pixels).
  bool Contains(glm::vec2 point) const override;
  bool OnPointerDown(const FingerEvent& event) override;
  void OnPointerMove(const FingerEvent& event) override;
  void OnPointerUp(const FingerEvent& event) override;

  // Window pixels (y down) into screen units (y up), and back.
  glm::vec3 ToScreen(glm::vec2 window) const;
  glm::vec2 ToWindow(glm::vec3 screen) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  float FrameTime() const;
  float ScreenHeight() const;
  int64_t finger_ = 0;
};

}  // namespace vox
