/*
 * Gives a verdict on each entry of a server's data folder by loading the saves through Database,
 * with no parsing of its own. CheckDataFolder lists the Characters folder, sorts the names and
 * hands only valid names of regular files to CheckCharacter; CheckWorld then adds one verdict for
 * the world. Both turn a std::exception from the loading into a Broken verdict, so one bad save
 * does not stop the check of the rest. A failure of the listing itself is not caught here and ends
 * the whole check.
 */
#include "DataFolderCheck.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "game/persistence/Database.h"

namespace vox {

namespace fs = std::filesystem;

std::string FileVerdict::Line() const {
  // Indexed by the value of `kind`, so the order must follow FileVerdict::Kind: Leftover is 3 and
  // prints "leftover".
  static constexpr const char* kNames[] = {"ok", "broken", "missing", "leftover", "other"};
  std::string line = std::string(kNames[static_cast<int>(kind)]) + " " + path.generic_string();
  if (!detail.empty()) line += ": " + detail;
  return line;
}

namespace {

FileVerdict CheckCharacter(const Database& database, const std::string& name, const CharacterLimits& limits) {
  FileVerdict verdict{FileVerdict::Kind::Loads, fs::path("Characters") / name, {}};
  try {
    // The name was found as a file, so "no file" means it went between the listing and the read.
    if (auto record = database.LoadCharacter(name)) {
      limits.Check(*record);
    } else {
      verdict.kind = FileVerdict::Kind::Broken;
      verdict.detail = "gone while it was checked";
    }
  } catch (const std::exception& error) {
    verdict.kind = FileVerdict::Kind::Broken;
    verdict.detail = error.what();
  }
  return verdict;
}

FileVerdict CheckWorld(const Database& database) {
  FileVerdict verdict{FileVerdict::Kind::Loads, "world.bin", {}};
  try {
    int32_t entries = 0;
    // The entries themselves are dropped: only the count handed to the first callback is kept, for
    // the detail of a good verdict.
    const WorldLoadResult result = database.ReadWorld(
        [&](const WorldHeader&, int32_t count) { entries = count; }, [](std::string_view, int32_t, int32_t, int32_t) {});
    switch (result.status) {
      case WorldLoadResult::Status::NoFile: verdict.kind = FileVerdict::Kind::Missing; break;
      case WorldLoadResult::Status::Loaded: verdict.detail = std::to_string(entries) + " changes"; break;
      case WorldLoadResult::Status::Broken:
      case WorldLoadResult::Status::MovedAside:
        verdict.kind = FileVerdict::Kind::Broken;
        verdict.detail = result.problem;
    }
  } catch (const std::exception& error) {
    verdict.kind = FileVerdict::Kind::Broken;
    verdict.detail = error.what();
  }
  return verdict;
}

}  // namespace

std::vector<FileVerdict> CheckDataFolder(const fs::path& dataDir, const CharacterLimits& limits) {
  std::error_code error;
  // With an error code, a path that does not exist gives false instead of a filesystem exception,
  // so it ends in this message too.
  if (!fs::is_directory(dataDir, error)) throw std::runtime_error(dataDir.string() + " is not a folder");
  const Database database(dataDir);
  std::vector<FileVerdict> verdicts;
  const fs::path characters = database.CharactersPath();
  if (fs::is_directory(characters, error)) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(characters)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator has no fixed order; sorting makes two runs over the same folder print
    // alike.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const fs::path relative = fs::path("Characters") / name;
      if (TemporaryFileTarget(name)) {
        verdicts.push_back({FileVerdict::Kind::Leftover, relative, {}});
      } else if (!database.IsValidName(name) || !fs::is_regular_file(characters / name, error)) {
        verdicts.push_back({FileVerdict::Kind::Other, relative, {}});
      } else {
        verdicts.push_back(CheckCharacter(database, name, limits));
      }
    }
  }
  verdicts.push_back(CheckWorld(database));
  return verdicts;
}

}  // namespace vox
