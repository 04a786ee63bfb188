#pragma once
// The bots' stdout: JSON lines only, one object per line, flushed per line. Every line starts with
// "t" (seconds since the program started), "bot" (index) and "event".
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace vox {

class BotOutput {
 public:
  BotOutput();
  double SecondsSinceStart() const;
  // Prints {"t":..,"bot":index,"event":event, ...fields}.
  void Event(int bot, const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  // The closing line (it carries no "bot").
  void Summary(const nlohmann::ordered_json& fields);

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace vox
