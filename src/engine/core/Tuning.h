#pragma once
// Tuning values: the authored numbers, flags and texts of the game's classes, read from
// assets/tuning.json ({"Class": {"field": value, ...}, ...}) and overridable from the command line.
//
// A key is "Class.field", or the bare field name when no other class has a field of that name.
// The type of each value is the type written in the file: an integer, a number with a fraction
// (a float: write 30.0, not 30), true/false, or a string. Set() parses text to that type and
// refuses anything else; Get*() throw TuningError for a key that does not exist, so a field that
// code reads but the file lacks is caught at start.
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

struct TuningError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Tuning {
 public:
  using Value = std::variant<long long, double, bool, std::string>;

  // Adds (or replaces) every value of a {"Class": {"field": value}} object. Throws TuningError on
  // a value that is not a number, bool or string.
  void Load(const nlohmann::json& document);

  // Overrides one value from text ("KEY=VALUE" split by the caller). Throws TuningError with a
  // message fit for the user on an unknown or ambiguous key or a value of the wrong type.
  void Set(const std::string& key, const std::string& text);

  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  double GetDouble(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  const std::string& GetString(const std::string& key) const;

  bool Has(const std::string& key) const;
  // Every full key ("Class.field"), sorted.
  std::vector<std::string> Keys() const;

 private:
  const Value& Find(const std::string& key) const;
  std::string Resolve(const std::string& key) const;

  std::map<std::string, Value> values_;
};

}  // namespace vox
