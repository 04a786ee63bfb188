#pragma once
// Log lines that an outside party can cause (a peer's refused messages, its logins) go through a
// limiter of that party: the first `burst` lines of each interval are written, the rest are
// counted, and one summary line says how many were held back. So a peer that sends ten thousand
// bad messages a second writes a few lines and a summary, not ten thousand lines.
//
// The summary of an interval is written by the first line of a later interval, by Tick once the
// interval is over, or by FlushSummary (call it when the party goes, so nothing held back goes
// unmentioned). Time is the
// process's steady clock: logging is not game state and must not pause with the game.
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

namespace vox {

class LogLimiter {
 public:
  static constexpr int kDefaultBurst = 16;
  static constexpr double kDefaultIntervalSeconds = 10.0;

  // `subject` names the party in the summary line, e.g. "connection 3 (127.0.0.1:54012)".
  explicit LogLimiter(std::string subject = {}, int burst = kDefaultBurst,
                      double intervalSeconds = kDefaultIntervalSeconds);

  template <class... Args>
  void Log(spdlog::level::level_enum level, spdlog::format_string_t<Args...> format, Args&&... args) {
    if (!spdlog::should_log(level) || !Admit()) return;
    spdlog::log(level, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
    Log(spdlog::level::info, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
    Log(spdlog::level::warn, format, std::forward<Args>(args)...);
  }

  // Writes the summary of the lines held back so far, if any, and starts a new interval.
  void FlushSummary();
  // Writes the summary once the interval in which lines were held back is over (call it now and
  // then, so a flood that stops is still summed up).
  void Tick();
  void SetSubject(std::string subject) { subject_ = std::move(subject); }

 private:
  using Clock = std::chrono::steady_clock;
  // True when one more line may be written now.
  bool Admit();

  std::string subject_;
  int burst_;
  Clock::duration interval_;
  Clock::time_point windowStart_{};
  int written_ = 0;
  uint64_t heldBack_ = 0;
  bool started_ = false;
};

}  // namespace vox
