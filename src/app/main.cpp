// voxsand: one program for every role. With a display it shows the login screen; with
// --dedicated, --headless or no display it runs a dedicated server.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "AndroidBridgeRun.h"
#include "AppOptions.h"
#include "DedicatedServer.h"
#include "WindowedApp.h"
#include "engine/core/Assets.h"
#include "engine/core/BuildProfile.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Tuning.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Headless.h"
#include "engine/net/NetworkManager.h"

namespace {

// Exit code for a rejected command line and, through Fail, for tuning or asset data that cannot be
// used.
constexpr int kExitUsage = 2;

// Prints the message and hands back the exit code without ending the program, so callers in main
// have to write return Fail(...).
int Fail(const std::string& message) {
  std::cerr << "voxsand: " << message << "\n";
  return kExitUsage;
}

// "1280x720" into its two numbers, each within 64..16384; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0;
  int h = 0;
  char extra = 0;
  // The %c catches trailing text: 1280x720 fills two fields and passes, 1280x720p fills three and
  // 1280 just one, so both are refused. The results go to width and height after the range check,
  // so a refused text leaves the caller's values as they were.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using vox::StartMode;
  CLI::App app{"voxsand: a multiplayer voxel sandbox. Without a display it runs a dedicated server."};
  bool dedicated = false;
  bool host = false;
  // Optional, so that a flag left out differs from one given: port falls back to the tuning value,
  // and connect also selects the start mode. The parser keeps references to these locals and fills
  // them in parse.
  std::optional<std::string> connect;
  std::optional<std::string> name;
  std::optional<int> port;
  std::optional<int> metricsPort;
  std::string dataDir;
  bool headless = false;
  std::vector<std::string> sets;
  std::string logLevel = "info";
  std::string screenshot;
  std::optional<double> screenshotAfter;
  std::string windowSize;
  bool gles = false;
  std::string androidBridge;
  std::string classPath;
  bool touch = false;
  app.add_flag("--dedicated", dedicated, "Run a dedicated server (no window)");
  app.add_flag("--host", host, "Start a host: a server and this player's client in one process");
  app.add_option("--connect", connect, "Connect to a server at HOST or HOST:PORT")->type_name("HOST[:PORT]");
  app.add_option("--name", name, "Log in at once with this character name")->type_name("NAME");
  app.add_option("--port", port, "UDP port to listen on or connect to (default 7777)")
      ->check(CLI::Range(1, 65535))->type_name("N");
  app.add_option("--metrics-port", metricsPort,
                 "Serve the server's metrics (Prometheus text) at http://127.0.0.1:N/metrics")
      ->check(CLI::Range(0, 65535))->type_name("N");
  app.add_option("--data-dir", dataDir, "Folder for the saves (default: $XDG_DATA_HOME/voxsand)")->type_name("DIR");
  app.add_flag("--headless", headless, "Run without graphics, as a dedicated server");
  app.add_option("--set", sets, "Override a tuning value, e.g. --set charNameMaxLength=12 (repeatable)")
      ->type_name("KEY=VALUE");
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off")->type_name("LEVEL");
  app.add_option("--screenshot", screenshot, "Write a PNG of the window after a few frames, then quit")
      ->type_name("FILE");
  app.add_option("--screenshot-after", screenshotAfter,
                 "Take the --screenshot picture this long after the world first shows (at most 20 s later)")
      ->check(CLI::Range(0.0, 3600.0))->type_name("SECONDS");
  app.add_option("--window", windowSize, "Window size (default 1280x720)")->type_name("WIDTHxHEIGHT");
  app.add_flag("--gles", gles,
               vox::kPhoneBuild ? "Draw with OpenGL ES 3.0 (always, in this phone build)"
                                : "Draw with OpenGL ES 3.0 instead of OpenGL 3.3");
  app.add_option("--android-bridge", androidBridge,
                 "Start the Android bridge with this helper class, e.g. voxsand.desktop.AndroidSideStandIn")
      ->type_name("CLASS");
  app.add_option("--class-path", classPath, "Class path of the Android bridge's Java VM (default: the build's classes)")
      ->type_name("PATH");
  app.add_flag("--touch", touch, vox::kPhoneBuild ? "Show the touch controls (always, in this phone build)"
                                               : "Show the touch controls; the mouse acts as a finger");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first; the other way round
    // --help would be reported as an error with exit code 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "voxsand: " << error.what() << "\n" << "run voxsand --help for the flags\n";
    return kExitUsage;
  }

  auto level = vox::ParseLogLevel(logLevel);
  if (!level) return Fail("bad --log-level: " + logLevel);
  // Each given role adds 1, so --host with --connect gives 2 and is refused. --headless is not
  // counted: together with --host it passes here and later leads to a dedicated server.
  if (int roles = int(dedicated) + int(host) + int(connect.has_value()); roles > 1) {
    return Fail("--dedicated, --host and --connect exclude each other");
  }
  vox::InitLogging(*level);

  vox::Tuning tuning;
  try {
    // The file goes in first and the --set values after it in command-line order, so that an
    // override lands on top of the file's value.
    tuning.Load(vox::LoadJsonFile(vox::AssetsDir() / "tuning.json"));
    for (const std::string& assignment : sets) {
      size_t equals = assignment.find('=');
      // The first = splits key from value: a=b=c sets a to b=c, and a= passes an empty value. A
      // text without = or with nothing before it is refused.
      if (equals == std::string::npos || equals == 0) return Fail("bad --set " + assignment + " (use KEY=VALUE)");
      tuning.Set(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
  } catch (const std::exception& error) {
    return Fail(error.what());
  }

  vox::AppOptions options;
  options.mode = dedicated ? StartMode::Dedicated
                 : host    ? StartMode::Host
                 : connect ? StartMode::Connect
                           : StartMode::Interactive;
  // Read after the tuning is complete, and needed before the --connect address is parsed below.
  // The cast of the flag's value loses nothing, as its check keeps it within 1 to 65535.
  options.port = port ? static_cast<uint16_t>(*port) : static_cast<uint16_t>(tuning.GetInt("NetworkManager.networkPort"));
  options.name = name;
  if (metricsPort) options.metricsPort = static_cast<uint16_t>(*metricsPort);
  options.headless = headless;
  options.screenshotPath = screenshot;
  options.screenshotAfter = screenshotAfter;
  options.gles = gles || vox::kPhoneBuild;
  // The phone build always draws with GLES and always shows the touch controls.
  options.touch = touch || vox::kPhoneBuild;
  // Without --window the sizes already in options stay.
  if (!windowSize.empty() && !ParseWindowSize(windowSize, options.windowWidth, options.windowHeight)) {
    return Fail("bad --window " + windowSize + " (use WIDTHxHEIGHT, each 64 to 16384)");
  }
  if (!androidBridge.empty() && !vox::IsJavaClassName(androidBridge)) {
    return Fail("bad --android-bridge " + androidBridge + " (a fully qualified Java class name, e.g. a.b.Helper)");
  }
  if (!classPath.empty() && androidBridge.empty()) return Fail("--class-path needs --android-bridge");
  if (!classPath.empty()) {
    if (const std::string missing = vox::MissingClassPathEntry(classPath); !missing.empty()) {
      return Fail("bad --class-path " + classPath + ": no such file or folder: " + missing);
    }
  }
  options.androidHelperClass = androidBridge;
  options.classPath = classPath;
  if (connect) {
    std::string hostName;
    uint16_t connectPort = 0;
    // options.port is the port for an address that names none: with --connect box --port 9000 the
    // address becomes box:9000. It is put together again below so that the port is written out in
    // either case.
    if (!vox::NetworkManager::ParseAddress(*connect, options.port, hostName, connectPort)) {
      return Fail("bad --connect " + *connect + " (use HOST or HOST:PORT)");
    }
    options.address = hostName + ":" + std::to_string(connectPort);
  }
  try {
    options.dataDir = vox::ResolveDataDirectory(dataDir).string();
  } catch (const std::exception& error) {
    return Fail(error.what());
  }

  // A broken file of the game's own data (assets/) is read when the game starts: it ends the program
  // with its name and fault, not with an abort.
  try {
    // The last argument is false just when --dedicated asked for the server, and true when the
    // lack of graphics led to it. This test comes first, so --dedicated with --headless passes
    // false.
    if (options.mode == StartMode::Dedicated) return vox::RunDedicatedServer(options, tuning, false);
    if (headless || !vox::HasDisplayEnvironment()) return vox::RunDedicatedServer(options, tuning, true);
    // The test is on whether a code exists, not on its value, so a normal end with 0 returns here
    // too. Only nullopt goes on to the server, and it comes before any scene exists, so no second
    // one is started beside it.
    if (std::optional<int> code = vox::RunWindowed(options, tuning)) return *code;
    // A display was named but no window could be opened.
    return vox::RunDedicatedServer(options, tuning, true);
  } catch (const vox::AssetError& error) {
    return Fail(error.what());
  } catch (const vox::TemplateError& error) {
    return Fail(error.what());
  }
}
