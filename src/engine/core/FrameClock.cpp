#include "engine/core/FrameClock.h"

#include <algorithm>

namespace vox {

void FrameClock::Advance(double realSeconds) {
  unscaledDeltaTime = std::clamp(realSeconds, 0.0, maxDeltaTime);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  accumulator_ += deltaTime;
  ++frameCount;
}

bool FrameClock::TakeFixedStep() {
  // A hair of slack so that steps summed from float frame times still count as whole steps.
  if (fixedDeltaTime <= 0.0 || accumulator_ < fixedDeltaTime - 1e-9) return false;
  accumulator_ -= fixedDeltaTime;
  return true;
}

}  // namespace vox
