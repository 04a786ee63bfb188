// voxsand-music: writes the game's background music, synthesised from its score, as a WAV file
// (mono, 16-bit, 22050 Hz), the same bytes on every machine.
//
//   voxsand-music --out assets/audio/music.wav
//
// Exit code 0 when the file was written, 2 with one message on stderr for bad arguments or a
// file that cannot be written.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "Tune.h"
#include "WavFile.h"
#include "../common/CommandLine.h"

namespace {

constexpr std::string_view kTool = "voxsand-music";

int Fail(const std::string& message) { return vox::tools::Fail(kTool, message); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"voxsand-music: synthesises the game's background music loop into a WAV file."};
  std::string outPath;
  app.add_option("--out", outPath, "The WAV file to write")->required()->type_name("FILE");
  if (const std::optional<int> exit = vox::tools::ParseCommandLine(app, argc, argv, kTool)) return *exit;

  const std::string bytes = vox::EncodeWav(vox::ComposeMusic(), vox::kMusicSampleRate);
  const std::filesystem::path path(outPath);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) return Fail("cannot create " + path.parent_path().string() + ": " + error.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) return Fail("cannot write " + path.string() + ": " + std::strerror(errno));
  std::cout << "voxsand-music: wrote " << path.string() << "\n";
  return 0;
}
