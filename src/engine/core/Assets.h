#pragma once
// Where authored data lives and how it is read. The assets folder is, in order: the folder given
// by the VOXSAND_ASSETS environment variable, "assets" next to the executable's folder
// (an installed tree), or the source tree's assets folder the build was configured with.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace vox {

struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::filesystem::path AssetsDir();

// Reads and parses a JSON file; throws AssetError naming the path on a missing file or bad JSON.
nlohmann::json LoadJsonFile(const std::filesystem::path& path);

}  // namespace vox
