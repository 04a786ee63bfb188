/*
 * Keeps a flat, sorted map from "Class.field" to a typed value. Loading a JSON document fills it,
 * and the JSON type of each value picks the variant alternative stored. A text override then finds
 * its slot and is parsed to the alternative already there, so it needs the key to be loaded first
 * and never changes a value's type. The getters look up full keys and check the alternative they
 * find.
 */
#include "engine/core/Tuning.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace vox {

namespace {

// Cuts at the first dot, so "A.b.c" gives "b.c". Without a dot, npos + 1 wraps to 0 and the whole
// text comes back.
std::string FieldOf(const std::string& fullKey) { return fullKey.substr(fullKey.find('.') + 1); }

std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what refuses "12x"
  // or "30.0"; overflow arrives through the error code.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseFinite(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtod sets errno on a range error but never clears it, so a leftover value would make a good
  // number look bad.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The isfinite test is needed because strtod accepts "inf" and "nan" without an error.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void Tuning::Load(const nlohmann::json& document) {
  if (!document.is_object()) throw TuningError("tuning values must be an object of classes");
  for (const auto& [className, fields] : document.items()) {
    if (!fields.is_object()) throw TuningError("tuning class " + className + " must be an object");
    for (const auto& [field, value] : fields.items()) {
      // Assigning to an existing key replaces its type too: loading 3 over 3.5 turns the slot into
      // an integer. Values stored before a bad entry throws stay in place.
      std::string key = className + "." + field;
      if (value.is_boolean()) {
        values_[key] = value.get<bool>();
      } else if (value.is_number_integer()) {
        try {
          values_[key] = JsonNumber<long long>(value, key);
        } catch (const nlohmann::json::exception& error) {
          throw TuningError(std::string("bad tuning value: ") + error.what());
        }
      } else if (value.is_number_float()) {
        values_[key] = value.get<double>();
      } else if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else {
        throw TuningError("tuning value " + key + " must be a number, true/false or a string");
      }
    }
  }
}

std::string Tuning::Resolve(const std::string& key) const {
  // A dotted key must match exactly; only a bare field name is searched for across classes.
  if (key.find('.') != std::string::npos) {
    if (values_.count(key) == 0) throw TuningError("unknown tuning key: " + key);
    return key;
  }
  std::vector<std::string> matches;
  for (const auto& [fullKey, value] : values_) {
    if (FieldOf(fullKey) == key) matches.push_back(fullKey);
  }
  if (matches.empty()) throw TuningError("unknown tuning key: " + key);
  if (matches.size() > 1) {
    std::string list;
    // With "A.speed" and "B.speed" loaded, "speed" is refused and the message lists "A.speed,
    // B.speed".
    for (const auto& match : matches) list += (list.empty() ? "" : ", ") + match;
    throw TuningError("ambiguous tuning key: " + key + " (use one of: " + list + ")");
  }
  return matches.front();
}

void Tuning::Set(const std::string& key, const std::string& text) {
  std::string fullKey = Resolve(key);
  Value& slot = values_.at(fullKey);
  auto bad = [&](const char* expected) {
    return TuningError("bad value for " + fullKey + ": \"" + text + "\" (expected " + expected + ")");
  };
  if (std::holds_alternative<long long>(slot)) {
    auto value = ParseInteger(text);
    // Integers are read as 32-bit values: a larger one is refused here, with the key, rather than
    // when a component reads it after the program has started.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
      throw bad("an integer from -2147483648 to 2147483647");
    }
    slot = *value;
  } else if (std::holds_alternative<double>(slot)) {
    // "5" is accepted here and stored as 5.0, so the slot stays a double.
    auto value = ParseFinite(text);
    if (!value) throw bad("a finite number");
    slot = *value;
  } else if (std::holds_alternative<bool>(slot)) {
    if (text == "true" || text == "1") {
      slot = true;
    } else if (text == "false" || text == "0") {
      slot = false;
    } else {
      throw bad("true, false, 1 or 0");
    }
  } else {
    slot = text;
  }
}

// Bare field names are not resolved here, so the getters need the full key.
const Tuning::Value& Tuning::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw TuningError("missing tuning value: " + key);
  return it->second;
}

int Tuning::GetInt(const std::string& key) const {
  const Value& value = Find(key);
  if (const auto* integer = std::get_if<long long>(&value)) {
    // Load stores any long long, so 3000000000 loads, is refused here, and is still readable
    // through GetDouble.
    if (*integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max()) {
      throw TuningError("tuning value out of range: " + key);
    }
    return static_cast<int>(*integer);
  }
  throw TuningError("tuning value is not an integer: " + key);
}

double Tuning::GetDouble(const std::string& key) const {
  const Value& value = Find(key);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* integer = std::get_if<long long>(&value)) return static_cast<double>(*integer);
  throw TuningError("tuning value is not a number: " + key);
}

float Tuning::GetFloat(const std::string& key) const { return static_cast<float>(GetDouble(key)); }

bool Tuning::GetBool(const std::string& key) const {
  const Value& value = Find(key);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  throw TuningError("tuning value is not true/false: " + key);
}

// The reference points into the map: adding other keys leaves it valid, but a later Set or Load of
// this key changes or replaces the text behind it.
const std::string& Tuning::GetString(const std::string& key) const {
  const Value& value = Find(key);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  throw TuningError("tuning value is not a string: " + key);
}

// Tests full keys only: a bare name that Set would accept gives false.
bool Tuning::Has(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> Tuning::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

}  // namespace vox
