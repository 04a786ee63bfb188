#pragma once
// Which device controls drive which virtual buttons: authored in assets/bindings.json as
//   {"buttons": {"MouseL": ["mouse:left"], "Jump": ["key:Space"], ...}}
// with "mouse:left", "mouse:right", "mouse:middle", or "key:" and a key name as SDL spells it
// ("Space", "W", "Left Shift", ...). The SDL shell turns events into button states through it.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

class InputBindings {
 public:
  // Throws std::runtime_error naming the button on a malformed entry.
  static InputBindings FromJson(const nlohmann::json& document);
  // The virtual buttons a control drives ("mouse:left" -> {"MouseL"}).
  const std::vector<std::string>& ButtonsOf(const std::string& control) const;

 private:
  std::map<std::string, std::vector<std::string>> buttonsByControl_;
};

}  // namespace vox
