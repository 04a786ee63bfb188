// voxsand-check: whether the saves of a server's data folder would load.
//
//   voxsand-check DIR [--set KEY=VALUE ...]
//
// Reads DIR/Database/Characters/* and DIR/Database/world.bin with the server's own readers and
// prints one line per file on stdout (DataFolderCheck.h): "ok Characters/bot0", "broken world.bin:
// <why>", "missing world.bin", "leftover Characters/.bot0.tmp.12.3", "other Characters/notes.txt".
// Exit code 0 when every character file and the world file (when there is one) load, 1 when one
// does not, 2 with one message on stderr for bad arguments or a folder that cannot be read. The
// tool only reads the folder, so it may look at the folder of a running server.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "DataFolderCheck.h"
#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"
#include "../common/CommandLine.h"

namespace {

constexpr int kExitBroken = 1;
constexpr std::string_view kTool = "voxsand-check";

int Fail(const std::string& message) { return vox::tools::Fail(kTool, message); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"voxsand-check: reads every character file and the world file of a server's data folder and says "
               "whether each would load"};
  std::string dataDir;
  std::vector<std::string> sets;
  app.add_option("DIR", dataDir, "Data directory of a server (the folder that holds Database)")->required();
  app.add_option("--set", sets, "Override a tuning value of the character limits, e.g. --set CharacterFile.maxY=500 "
                                "(repeatable; give the server's own)")
      ->type_name("KEY=VALUE");
  if (const std::optional<int> exit = vox::tools::ParseCommandLine(app, argc, argv, kTool)) return *exit;
  // The database logs every file it reads; stdout carries only the verdicts.
  spdlog::set_level(spdlog::level::off);

  int exitCode = 0;
  try {
    vox::Tuning tuning;
    tuning.Load(vox::LoadJsonFile(vox::AssetsDir() / "tuning.json"));
    for (const std::string& assignment : sets) {
      const size_t equals = assignment.find('=');
      if (equals == std::string::npos || equals == 0) return Fail("bad --set " + assignment + " (use KEY=VALUE)");
      tuning.Set(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
    for (const vox::FileVerdict& verdict : vox::CheckDataFolder(dataDir, vox::CharacterLimits::FromTuning(tuning))) {
      std::cout << verdict.Line() << "\n";
      if (verdict.kind == vox::FileVerdict::Kind::Broken) exitCode = kExitBroken;
    }
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }
  std::cout.flush();
  return exitCode;
}
