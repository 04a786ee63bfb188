/*
 * Runs scene frames against a steady clock, passing each frame the time since the previous frame's
 * start and sleeping until a scheduled deadline. Stop conditions are tested only between frames,
 * so a frame under way always finishes.
 */
#include "engine/core/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Scene.h"

namespace vox {

void MainLoop::Run(const std::atomic<bool>* stopFlag, const std::function<void()>& beforeFrame,
                   const std::function<void(double workSeconds)>& afterFrame) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto nextFrame = last;
  while (!scene_.QuitRequested() && !scene_.SceneToLoad()) {
    if (stopFlag != nullptr && stopFlag->load()) {
      scene_.Quit();
      break;
    }
    auto workStart = Clock::now();
    if (beforeFrame) beforeFrame();
    auto now = Clock::now();
    scene_.RunFrame(std::chrono::duration<double>(now - last).count());
    // Taken before RunFrame, so the next delta includes this frame's work and its sleep.
    last = now;
    if (afterFrame) afterFrame(std::chrono::duration<double>(Clock::now() - workStart).count());

    int rate = scene_.clock.targetFrameRate;
    if (rate > 0) {
      auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
      // Advancing from the previous deadline, not from now, keeps a late wake-up from adding
      // drift: at 50 frames a second, deadlines stay 20 ms apart.
      nextFrame += period;
      auto after = Clock::now();
      // After a long stall, do not sprint to catch up: restart the schedule from now.
      if (nextFrame < after - period) nextFrame = after;
      std::this_thread::sleep_until(nextFrame);
    } else {
      nextFrame = Clock::now();
    }
  }
}

}  // namespace vox
