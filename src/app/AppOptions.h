#pragma once
// What the command line of voxsand asked for, after validation.
#include <cstdint>
#include <optional>
#include <string>

namespace vox {

// How long --screenshot-after waits for the world before it takes the picture anyway.
inline constexpr double kScreenshotGraceSeconds = 20.0;

enum class StartMode { Interactive, Dedicated, Host, Connect };

struct AppOptions {
  StartMode mode = StartMode::Interactive;
  // Address typed into the login screen / used by --connect, as HOST or HOST:PORT.
  std::string address;
  std::optional<std::string> name;  // --name: log in at once
  uint16_t port = 7777;
  std::string dataDir;              // empty = default per-user data directory
  bool headless = false;            // --headless
  std::string screenshotPath;       // --screenshot FILE: write a PNG of the window and quit
  // --screenshot-after SECONDS: the picture is taken that long after the first frame that shows
  // the world (at the latest that long plus kScreenshotGraceSeconds after the start); without it,
  // at a fixed early frame.
  std::optional<double> screenshotAfter;
  int windowWidth = 1280;           // --window WIDTHxHEIGHT
  int windowHeight = 720;
  bool gles = false;                // --gles: OpenGL ES 3.0 instead of OpenGL 3.3 core
  // --android-bridge CLASS: start the Android bridge (a JVM in process on a desktop) with this
  // helper class; empty: no bridge on a desktop, and every message to the Android side is skipped.
  std::string androidHelperClass;
  std::string classPath;            // --class-path PATH: the bridge's Java class path
  bool touch = false;               // --touch: the touch controls, the mouse acting as a finger
  // --metrics-port N: the server (dedicated or a host's) serves its metrics at /metrics on
  // 127.0.0.1:N; nullopt: no metrics endpoint.
  std::optional<uint16_t> metricsPort;
};

}  // namespace vox
