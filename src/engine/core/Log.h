#pragma once
// Logging goes through spdlog to stderr. Game code logs with spdlog::info / warn / error directly;
// this only sets the process up.
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

namespace vox {

// Parses "trace", "debug", "info", "warn", "error", "critical" or "off"; nullopt for anything else.
std::optional<spdlog::level::level_enum> ParseLogLevel(const std::string& text);

// Sends the default logger to stderr with a short pattern and the given level.
void InitLogging(spdlog::level::level_enum level);

}  // namespace vox
