// voxsand-art: draws the game's pictures (voxel faces, crack overlays, item icons, hearts) from fixed
// seeds and writes them as PNG files, the same bytes on every machine.
//
//   voxsand-art --out assets/textures [--items FILE]
//
// Exit code 0 when every picture was written, 2 with one message on stderr for bad arguments, an
// item file that cannot be read or drawn, or a picture that cannot be written.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "ArtSet.h"
#include "engine/core/Assets.h"
#include "../common/CommandLine.h"

namespace {

constexpr std::string_view kTool = "voxsand-art";

int Fail(const std::string& message) { return vox::tools::Fail(kTool, message); }

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"voxsand-art: draws the voxel faces, crack overlays, item icons and hearts of the game as 16 x 16 PNG "
               "files, from fixed seeds."};
  std::string outDir;
  std::string itemsPath = (vox::AssetsDir() / "items.json").string();
  app.add_option("--out", outDir, "The textures folder to write into (voxels/, cracks/ and the item images' folders)")
      ->required()
      ->type_name("DIR");
  app.add_option("--items", itemsPath, "The item file whose images get icons (default: the assets' items.json)")
      ->type_name("FILE");
  if (const std::optional<int> exit = vox::tools::ParseCommandLine(app, argc, argv, kTool)) return *exit;

  std::vector<vox::ArtFile> files;
  try {
    files = vox::BuildArtSet(vox::LoadJsonFile(itemsPath));
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }

  const std::filesystem::path root(outDir);
  for (const vox::ArtFile& file : files) {
    const std::filesystem::path path = root / file.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return Fail("cannot create " + path.parent_path().string() + ": " + error.message());
    const std::string bytes = file.picture.EncodePng();
    if (bytes.empty()) return Fail("cannot encode " + file.path);
    if (!WriteBytes(path, bytes)) return Fail("cannot write " + path.string() + ": " + std::strerror(errno));
  }
  std::cout << "voxsand-art: wrote " << files.size() << " pictures to " << root.string() << "\n";
  return 0;
}
