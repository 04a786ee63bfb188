/*
 * Admits log lines by counting them in a window that starts with the first admitted line, not on a
 * fixed grid. Admit opens, fills and closes windows, while Tick and FlushSummary can close one
 * without a new line.
 */
#include "engine/core/LogLimiter.h"

namespace vox {

LogLimiter::LogLimiter(std::string subject, int burst, double intervalSeconds)
    : subject_(std::move(subject)),
      burst_(burst),
      interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds))) {}

bool LogLimiter::Admit() {
  const Clock::time_point now = Clock::now();
  // The old window's summary must go out before windowStart_ moves, since its duration is measured
  // from there.
  if (!started_ || now - windowStart_ >= interval_) {
    FlushSummary();
    started_ = true;
    windowStart_ = now;
    written_ = 0;
  }
  if (written_ < burst_) {
    ++written_;
    return true;
  }
  ++heldBack_;
  return false;
}

void LogLimiter::Tick() {
  if (heldBack_ != 0 && Clock::now() - windowStart_ >= interval_) FlushSummary();
}

void LogLimiter::FlushSummary() {
  if (heldBack_ == 0) return;
  const double seconds = std::chrono::duration<double>(Clock::now() - windowStart_).count();
  spdlog::warn("{}: {} more log lines held back in the last {:.1f} s", subject_, heldBack_, seconds);
  heldBack_ = 0;
  windowStart_ = Clock::now();
  written_ = 0;
}

}  // namespace vox
