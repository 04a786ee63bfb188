#include "BotOutput.h"

#include <cmath>
#include <cstdio>

namespace vox {

BotOutput::BotOutput() : start_(std::chrono::steady_clock::now()) {}

double BotOutput::SecondsSinceStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

namespace {
void PrintLine(const nlohmann::ordered_json& line) {
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

void BotOutput::Event(int bot, const std::string& event, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["t"] = std::round(SecondsSinceStart() * 1000.0) / 1000.0;
  line["bot"] = bot;
  line["event"] = event;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  PrintLine(line);
}

void BotOutput::Summary(const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["t"] = std::round(SecondsSinceStart() * 1000.0) / 1000.0;
  line["event"] = "summary";
  for (const auto& [key, value] : fields.items()) line[key] = value;
  PrintLine(line);
}

}  // namespace vox
