/*
 * Sets up the process-wide spdlog logger and turns a level's name into spdlog's enum, matching
 * case and spelling exactly.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace vox {

std::optional<spdlog::level::level_enum> ParseLogLevel(const std::string& text) {
  static const std::pair<const char*, spdlog::level::level_enum> kLevels[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
      {"info", spdlog::level::info},   {"warn", spdlog::level::warn},
      {"error", spdlog::level::err},   {"critical", spdlog::level::critical},
      {"off", spdlog::level::off},
  };
  for (const auto& [name, level] : kLevels) {
    if (text == name) return level;
  }
  return std::nullopt;
}

void InitLogging(spdlog::level::level_enum level) {
  // spdlog throws when a name is registered twice, so dropping the old logger first lets this run
  // again, for instance to change the level.
  spdlog::drop("voxsand");
  auto logger = spdlog::stderr_color_mt("voxsand");
  logger->set_pattern("%H:%M:%S.%e [%^%l%$] %v");
  logger->set_level(level);
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

}  // namespace vox
