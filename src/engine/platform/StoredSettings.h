#pragma once
// Integer settings by key that outlive the process (the phone's "preferences"): a small JSON
// object in the data directory, {"WatchAb": 1, ...}, read once when the file is chosen and
// rewritten whole, atomically (AtomicFile.h), on every change.
//
// One per process, used on the main loop only. Until a file is chosen (tests, bots) the values
// live in memory alone. A file that cannot be read as such an object (torn, garbled, hand-edited)
// is logged as a warning naming it and the values start from their defaults; the first change
// then replaces it, and the warning says so, so nothing is overwritten without a line in the log.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

class StoredSettings {
 public:
  static StoredSettings& Process();

  // Reads `file` (missing: no values) and writes every later change there.
  void UseFile(const std::filesystem::path& file);
  // Forgets every value and the file: back to memory alone.
  void Reset();

  // The stored value, or `fallback` when the key has none.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // Stores the value and rewrites the file. A failed write is logged as an error; the value is
  // kept in memory for the rest of the run.
  void SetInt(std::string_view key, int32_t value);

  // The text of the file for `values`, and its reading: nullopt, with the reason, when the text
  // is not a JSON object of 32-bit integers.
  static std::string Encode(const std::map<std::string, int32_t, std::less<>>& values);
  static std::optional<std::map<std::string, int32_t, std::less<>>> Decode(std::string_view text, std::string& error);

 private:
  void Save() const;

  std::map<std::string, int32_t, std::less<>> values_;
  std::optional<std::filesystem::path> file_;
};

}  // namespace vox
