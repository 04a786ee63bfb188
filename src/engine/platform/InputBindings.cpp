#include "engine/platform/InputBindings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vox {

InputBindings InputBindings::FromJson(const nlohmann::json& document) {
  InputBindings bindings;
  for (const auto& [button, controls] : document.at("buttons").items()) {
    if (!controls.is_array()) throw std::runtime_error("binding of " + button + " must be a list of controls");
    for (const auto& control : controls) {
      if (!control.is_string()) throw std::runtime_error("binding of " + button + " has a control that is not text");
      bindings.buttonsByControl_[control.get<std::string>()].push_back(button);
    }
  }
  return bindings;
}

const std::vector<std::string>& InputBindings::ButtonsOf(const std::string& control) const {
  static const std::vector<std::string> kNone;
  auto it = buttonsByControl_.find(control);
  return it == buttonsByControl_.end() ? kNone : it->second;
}

}  // namespace vox
