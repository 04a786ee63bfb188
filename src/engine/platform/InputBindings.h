#pragma once
// Which device controls drive which virtual buttons and axes, authored in assets/bindings.json:
//   {"buttons": {"MouseL": ["mouse:left"], "Jump": ["key:Space"], ...},
//    "axes": {"Horizontal": {"positive": ["key:D"], "negative": ["key:A"]},
//             "Mouse X": {"motion": "mouse:x", "scale": 0.1}, ...}}
// A control is "mouse:left", "mouse:right", "mouse:middle", or "key:" and a key name as SDL spells
// it ("Space", "W", "Left Shift", ...). A button is held while any of its controls is held.
// An axis is either a key axis, +1 while a positive control is held, -1 while a negative one is,
// 0 with both or neither; or a motion axis, the motion of one frame of "mouse:x" (right positive),
// "mouse:y" (up positive) or "mouse:wheel" (away from the user positive) times `scale` (default 1).
// Both sections may be left out.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

struct ButtonBinding {
  std::string button;
  std::vector<std::string> controls;
};

struct KeyAxisBinding {
  std::string axis;
  std::vector<std::string> positive;
  std::vector<std::string> negative;
};

struct MotionAxisBinding {
  std::string axis;
  std::string motion;  // "mouse:x", "mouse:y" or "mouse:wheel"
  float scale = 1.0f;
};

class InputBindings {
 public:
  // Throws std::runtime_error naming the button or axis of a malformed entry (a control that is
  // not text or not of a known form, an unknown field, a scale that is not a finite number, an
  // axis that is both kinds or neither).
  static InputBindings FromJson(const nlohmann::json& document);

  const std::vector<ButtonBinding>& Buttons() const { return buttons_; }
  const std::vector<KeyAxisBinding>& KeyAxes() const { return keyAxes_; }
  const std::vector<MotionAxisBinding>& MotionAxes() const { return motionAxes_; }

 private:
  std::vector<ButtonBinding> buttons_;
  std::vector<KeyAxisBinding> keyAxes_;
  std::vector<MotionAxisBinding> motionAxes_;
};

}  // namespace vox
