/*
 * Takes the first source that is set and creates the folder with its missing parents, so a caller
 * gets an existing directory or an exception.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace vox {

std::filesystem::path ResolveDataDirectory(const std::string& overridePath) {
  std::filesystem::path directory;
  if (!overridePath.empty()) {
    // A relative XDG_DATA_HOME is passed over as if it were unset, and HOME is tried next.
    directory = overridePath;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    directory = std::filesystem::path(xdg) / "voxsand";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    directory = std::filesystem::path(home) / ".local" / "share" / "voxsand";
  } else {
    throw std::runtime_error("cannot find a data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");
  }
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // The result is checked as well as the error code, so a path that exists as something else is
  // refused too.
  if (error || !std::filesystem::is_directory(directory)) {
    throw std::runtime_error("cannot create data directory " + directory.string() + ": " +
                             (error ? error.message() : "not a directory"));
  }
  return directory;
}

}  // namespace vox
