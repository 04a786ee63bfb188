/*
 * Keeps integer settings in a map and mirrors them to a JSON file. UseFile fills the map through
 * Decode; SetInt changes it and has Save write the whole map back through Encode. Save does
 * nothing until a file is chosen, so the same calls also work in memory alone.
 */
#include "engine/platform/StoredSettings.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/platform/AtomicFile.h"

namespace vox {

StoredSettings& StoredSettings::Process() {
  static StoredSettings settings;
  return settings;
}

std::string StoredSettings::Encode(const std::map<std::string, int32_t, std::less<>>& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = value;
  return document.dump(2) + "\n";
}

std::optional<std::map<std::string, int32_t, std::less<>>> StoredSettings::Decode(std::string_view text,
                                                                                   std::string& error) {
  // The false turns exceptions off: a parse failure comes back as a discarded value instead.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, int32_t, std::less<>> values;
  for (const auto& [key, value] : document.items()) {
    bool fits = false;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // beyond int64_t would wrap when read as signed. 2147483647 fits and 2147483648 does not; 1.5
    // or true enters neither branch and is refused.
    if (value.is_number_unsigned()) {
      fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    } else if (value.is_number_integer()) {
      const int64_t number = value.get<int64_t>();
      fits = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
    }
    if (!fits) {
      error = "the value of \"" + key + "\" is not a 32-bit integer";
      return std::nullopt;
    }
    values[key] = value.get<int32_t>();
  }
  return values;
}

void StoredSettings::UseFile(const std::filesystem::path& file) {
  values_.clear();
  // Set before the reading, so that a missing or unreadable file is still the one the next Save
  // writes.
  file_ = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // no settings stored yet
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto values = Decode(text.str(), error);
  if (!values) {
    spdlog::warn("settings file {} is unreadable ({}): using the defaults; the next change of a setting replaces it",
                 file.string(), error);
    return;
  }
  values_ = std::move(*values);
}

void StoredSettings::Reset() {
  values_.clear();
  file_.reset();
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) const {
  // The map's std::less<> compares a string_view directly, without building a string for each
  // lookup.
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
  values_[std::string(key)] = value;
  Save();
}

void StoredSettings::Save() const {
  if (!file_) return;
  try {
    WriteFileAtomically(*file_, Encode(values_));
  } catch (const std::system_error& failure) {
    spdlog::error("settings not saved: {}", failure.what());
  }
}

}  // namespace vox
