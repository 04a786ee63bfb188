/*
 * Finds the assets folder and parses JSON files, turning an open or parse failure into one
 * AssetError that names the path.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace vox {

std::filesystem::path AssetsDir() {
  // An empty variable counts as unset.
  if (const char* fromEnv = std::getenv("VOXSAND_ASSETS"); fromEnv != nullptr && *fromEnv != '\0') {
    return fromEnv;
  }
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // /usr/bin/voxsand leads to /usr/share/voxsand/assets; the error code keeps a failed lookup
    // from throwing.
    auto installed = exe.parent_path().parent_path() / "share" / "voxsand" / "assets";
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  return VOXSAND_DEFAULT_ASSETS_DIR;
}

nlohmann::json LoadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("cannot open " + path.string());
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw AssetError("bad JSON in " + path.string() + ": " + e.what());
  }
}

}  // namespace vox
