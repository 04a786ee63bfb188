#pragma once
// The per-user data directory where the game keeps its saves: the folder given on the command line
// if any, else $XDG_DATA_HOME/voxsand, else ~/.local/share/voxsand. It is created when missing.
#include <filesystem>
#include <string>

namespace vox {

// Returns the directory, created; throws std::runtime_error with a message for the user when it
// cannot be determined or created.
std::filesystem::path ResolveDataDirectory(const std::string& overridePath);

}  // namespace vox
