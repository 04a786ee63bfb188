#pragma once
// The command line of the small tools (voxsand-check, -map, -art, -music), handled alike: --help
// prints the help on stdout (exit code 0); a bad command line, or any failure after it, is one
// line on stderr that names the tool (exit code 2).
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace vox::tools {

constexpr int kExitFailure = 2;

// Prints "TOOL: MESSAGE" on stderr; returns the failure exit code.
inline int Fail(std::string_view tool, const std::string& message) {
  std::cerr << tool << ": " << message << "\n";
  return kExitFailure;
}

// Parses the command line into `app`'s options. An exit code when the program ends here (help
// shown, or the command line refused), nullopt when it goes on.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, std::string_view tool) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    return Fail(tool, std::string(error.what()) + " (see " + std::string(tool) + " --help)");
  }
  return std::nullopt;
}

}  // namespace vox::tools
