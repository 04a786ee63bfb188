/*
 * Turns one finger into axis values: pointer events pass through ToScreen into PointerDown and
 * OnDrag, which ends in UpdateVirtualAxes. Two flags carry the state: onTouch is set while the
 * finger is down, onJoystickDrag from the press until the knob is back at rest. With only
 * onJoystickDrag set, the knob is gliding home. Update drives both phases and onReset ends the
 * second.
 */
#include "game/touch/MobileJoystick.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace vox {

void MobileJoystick::CreateVirtualAxes() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  Input& input = Input::Of(GetScene());
  if (m_UseX) {
    input.UnRegisterVirtualAxis(horizontalAxisName);
    m_HorizontalVirtualAxis = VirtualAxis(input, horizontalAxisName);
  }
  if (m_UseY) {
    input.UnRegisterVirtualAxis(verticalAxisName);
    m_VerticalVirtualAxis = VirtualAxis(input, verticalAxisName);
  }
}

void MobileJoystick::SetRestPosition(glm::vec3 rest) {
  // During a drag or glide only m_StartPos changes, so the centre under a thumb does not shift and
  // the glide heads for the new rest.
  const bool resting = !onJoystickDrag;
  m_StartPos = rest;
  if (resting) {
    m_TouchPos = rest;
    knob = rest;
  }
}

void MobileJoystick::OnEnable() {
  CreateVirtualAxes();
  TouchPointers::Of(GetScene()).AddHandler(this);
}

// Rest becomes wherever the knob stands when Start runs, so the knob must be placed before then.
void MobileJoystick::Start() { SetStartPosition(); }

void MobileJoystick::OnDisable() {
  TouchPointers::Of(GetScene()).RemoveHandler(this);
  if (m_UseX) m_HorizontalVirtualAxis.Remove();
  if (m_UseY) m_VerticalVirtualAxis.Remove();
  // A finger lifted while hidden is never heard: the next activation starts at rest.
  onTouch = false;
  if (onJoystickDrag) onReset();
}

void MobileJoystick::PointerDown(glm::vec3 pointer) {
  m_TouchPos = glm::vec3(pointer.x, pointer.y, 0.0f);
  knob = m_TouchPos;
  onTouch = true;
  onJoystickDrag = true;
  lerpFactor = 0.0f;
  // Centre, knob and pointer coincide here, so this publishes 0 and clears values left frozen by a
  // glide that the press cut short. It also fills storedData for the replay in Update.
  OnDrag(m_TouchPos, true);
  if (tapTimer > 0.0f) doubleTap = true;
  tapTimer = tapLimit;
}

void MobileJoystick::OnDrag(glm::vec3 pointer, bool updateAxis) {
  // With a 0.02 s frame each call adds 0.15, so the seventh call reaches 1; move events add to it
  // as well as the replay in Update.
  lerpFactor = std::min(1.0f, lerpFactor + FrameTime() * lerpMultiplier);
  storedData = pointer;
  glm::vec3 offset(0.0f);
  if (m_UseX) {
    // Truncation drops fractions toward zero, so a finger less than one unit from the centre
    // counts as centred. With from 10, target 50 and a weight of 0.3 the new offset is 22.
    const float target = std::trunc(pointer.x - m_TouchPos.x);
    const float from = knob.x - m_TouchPos.x;
    offset.x = lerp ? from + (target - from) * lerpFactor : target;
  }
  if (m_UseY) {
    const float target = std::trunc(pointer.y - m_TouchPos.y);
    const float from = knob.y - m_TouchPos.y;
    offset.y = lerp ? from + (target - from) * lerpFactor : target;
  }
  const float range = static_cast<float>(MovementRange);
  const float length = glm::length(offset);
  // Scales both parts together so the direction is kept: (120, 160) has length 200 and becomes
  // (60, 80) at range 100.
  if (length > range && length > 0.0f) offset *= range / length;
  knob = m_TouchPos + offset;
  if (updateAxis) UpdateVirtualAxes(knob);
}

void MobileJoystick::PointerUp() {
  onTouch = false;
  lerpFactor = 0.0f;
}

void MobileJoystick::UpdateVirtualAxes(glm::vec3 value) {
  // MovementRange is the divisor and must not be 0. A knob offset of (60, 80) at range 100
  // publishes 0.6 and 0.8.
  const glm::vec3 offset = (value - m_TouchPos) / static_cast<float>(MovementRange);
  if (m_UseX) {
    x = offset.x;
    m_HorizontalVirtualAxis.Update(offset.x);
  }
  if (m_UseY) {
    y = offset.y;
    m_VerticalVirtualAxis.Update(offset.y);
  }
}

void MobileJoystick::onReset() {
  onJoystickDrag = false;
  // The centre must move to rest before the axes are updated: the offset is then exactly 0,
  // whatever distance the glide had left.
  m_TouchPos = m_StartPos;
  knob = m_StartPos;
  UpdateVirtualAxes(m_StartPos);
}

void MobileJoystick::Update() {
  if (onJoystickDrag) {
    if (onTouch) {
      if (storedData) OnDrag(*storedData, true);
    } else {
      // With the centre at rest the drag target is 0, so the same drag step pulls the knob home.
      m_TouchPos = m_StartPos;
      OnDrag(m_StartPos, false);
      if (glm::distance(knob, m_StartPos) <= 1.0f) onReset();
    }
  }
  if (allowDoubleTap) {
    tapTimer = std::max(0.0f, tapTimer - FrameTime());
    if (doubleTap) doubleTap = false;
  }
}

bool MobileJoystick::Contains(glm::vec2 point) const { return area.Contains(point.x, point.y); }

bool MobileJoystick::OnPointerDown(const FingerEvent& event) {
  if (onTouch) return false;  // one thumb at a time
  finger_ = event.id;
  PointerDown(ToScreen(event.position));
  return true;
}

void MobileJoystick::OnPointerMove(const FingerEvent& event) {
  if (onTouch && event.id == finger_) OnDrag(ToScreen(event.position), true);
}

void MobileJoystick::OnPointerUp(const FingerEvent& event) {
  if (onTouch && event.id == finger_) PointerUp();
}

glm::vec3 MobileJoystick::ToScreen(glm::vec2 window) const {
  // The flip is its own inverse: at height 720, window y 620 becomes 100, and ToWindow turns 100
  // back into 620.
  return glm::vec3(window.x, ScreenHeight() - window.y, 0.0f);
}

glm::vec2 MobileJoystick::ToWindow(glm::vec3 screen) const { return glm::vec2(screen.x, ScreenHeight() - screen.y); }

float MobileJoystick::FrameTime() const { return static_cast<float>(GetScene().clock.deltaTime); }

float MobileJoystick::ScreenHeight() const { return TouchPointers::Of(GetScene()).ScreenSize().y; }

}  // namespace vox
