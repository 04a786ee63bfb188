#pragma once
// What the command line of voxsand asked for, after validation.
#include <cstdint>
#include <optional>
#include <string>

namespace vox {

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
};

}  // namespace vox
