#pragma once
// Runs frames of peers talking over real sockets until a condition holds, with a deadline so a
// broken test fails instead of hanging.
#include <chrono>
#include <functional>
#include <thread>

namespace vox::test {

inline bool PumpUntil(const std::function<void()>& frame, const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(3)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    frame();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace vox::test
