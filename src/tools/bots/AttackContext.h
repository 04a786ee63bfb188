#pragma once
// What every attack of one hostile bot shares: where the server is, the bot's index and output,
// its random numbers and its source of fresh character names.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "BotOutput.h"

namespace vox {

struct AttackContext {
  int bot;
  BotOutput& output;
  std::mt19937& random;
  std::string host;
  uint16_t port;
  int connectTimeoutMs;
  // A valid character name not handed out before in this run.
  std::function<std::string()> nextName;

  void Event(const std::string& name, const nlohmann::ordered_json& fields) const { output.Event(bot, name, fields); }
};

}  // namespace vox
