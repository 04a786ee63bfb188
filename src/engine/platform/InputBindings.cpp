/*
 * Reads a JSON document into three lists: buttons, key axes and motion axes. FromJson checks the
 * outline, then passes each entry to a reader that checks its fields. Whatever does not fit
 * throws, mostly through Refuse, which names the binding. The result is built in a local value and
 * returned at the end, so a caller gets complete bindings or an exception, never a part of them.
 */
#include "engine/platform/InputBindings.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace vox {

namespace {

[[noreturn]] void Refuse(const std::string& name, const std::string& what) {
  throw std::runtime_error("binding of " + name + " " + what);
}

bool IsControl(const std::string& control) {
  if (control == "mouse:left" || control == "mouse:right" || control == "mouse:middle") return true;
  // Needs at least one character after the prefix, so "key:" alone is refused. The key's name
  // itself is not checked: "key:Foo" passes.
  return control.size() > 4 && control.starts_with("key:");
}

bool IsMotion(const std::string& motion) {
  return motion == "mouse:x" || motion == "mouse:y" || motion == "mouse:wheel";
}

std::vector<std::string> ReadControls(const std::string& name, const nlohmann::json& controls) {
  if (!controls.is_array()) Refuse(name, "must be a list of controls");
  std::vector<std::string> result;
  for (const auto& control : controls) {
    if (!control.is_string()) Refuse(name, "has a control that is not text");
    const std::string text = control.get<std::string>();
    if (!IsControl(text)) Refuse(name, "has an unknown control \"" + text + "\"");
    result.push_back(text);
  }
  return result;
}

const nlohmann::json& Section(const nlohmann::json& document, const char* key) {
  // Static because the function returns a reference, which must outlive the call. A section left
  // out thus reads as one without entries.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  auto it = document.find(key);
  if (it == document.end()) return kEmpty;
  if (!it->is_object()) throw std::runtime_error(std::string("bindings: \"") + key + "\" must be an object");
  return *it;
}

KeyAxisBinding ReadKeyAxis(const std::string& axis, const nlohmann::json& entry) {
  // A side the entry leaves out stays an empty list, so the axis then moves one way only.
  KeyAxisBinding binding{axis, {}, {}};
  for (const auto& [field, value] : entry.items()) {
    if (field == "positive") {
      binding.positive = ReadControls(axis, value);
    } else if (field == "negative") {
      binding.negative = ReadControls(axis, value);
    } else {
      Refuse(axis, "has an unknown field \"" + field + "\"");
    }
  }
  return binding;
}

MotionAxisBinding ReadMotionAxis(const std::string& axis, const nlohmann::json& entry) {
  // The empty motion does not survive: FromJson calls this only for entries that have a "motion"
  // field. The scale is optional and stays 1 when left out.
  MotionAxisBinding binding{axis, "", 1.0f};
  for (const auto& [field, value] : entry.items()) {
    if (field == "motion") {
      // The type is tested first, since asking a non-text value for a string would throw the JSON
      // library's own exception instead of this message.
      if (!value.is_string() || !IsMotion(value.get<std::string>())) {
        Refuse(axis, "must name its motion as \"mouse:x\", \"mouse:y\" or \"mouse:wheel\"");
      }
      binding.motion = value.get<std::string>();
    } else if (field == "scale") {
      // A finite double can still be too large for a float, 1e300 for one, so the conversion below
      // has a refusal of its own.
      if (!value.is_number() || !std::isfinite(value.get<double>())) Refuse(axis, "has a scale that is not a finite number");
      try {
        binding.scale = JsonNumber<float>(value, "scale");
      } catch (const nlohmann::json::exception&) {
        Refuse(axis, "has a scale beyond the range of a float");
      }
    } else {
      Refuse(axis, "has an unknown field \"" + field + "\"");
    }
  }
  return binding;
}

}  // namespace

InputBindings InputBindings::FromJson(const nlohmann::json& document) {
  if (!document.is_object()) throw std::runtime_error("bindings must be an object of \"buttons\" and \"axes\"");
  for (const auto& [key, value] : document.items()) {
    // A misspelt section such as "button" is an error here; otherwise its bindings would be
    // silently missing.
    if (key != "buttons" && key != "axes") throw std::runtime_error("bindings: unknown section \"" + key + "\"");
  }
  InputBindings bindings;
  for (const auto& [button, controls] : Section(document, "buttons").items()) {
    bindings.buttons_.push_back({button, ReadControls(button, controls)});
  }
  for (const auto& [axis, entry] : Section(document, "axes").items()) {
    // Tested before the lookups below, because contains answers false for a non-object and the
    // message would then blame missing controls.
    if (!entry.is_object()) Refuse(axis, "must be an object");
    const bool motion = entry.contains("motion");
    const bool keys = entry.contains("positive") || entry.contains("negative");
    // Equal flags mean both kinds at once or neither. An entry with "motion" and "positive" is
    // refused, and so is one with only "scale".
    if (motion == keys) Refuse(axis, "must have either \"motion\" or \"positive\"/\"negative\" controls");
    if (motion) {
      bindings.motionAxes_.push_back(ReadMotionAxis(axis, entry));
    } else {
      bindings.keyAxes_.push_back(ReadKeyAxis(axis, entry));
    }
  }
  return bindings;
}

}  // namespace vox
