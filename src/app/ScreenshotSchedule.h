#pragma once
// When the --screenshot picture is due: at a fixed early frame, or, with --screenshot-after S, S
// seconds after the first frame that showed the world (S + grace seconds after the start at the
// latest, so a world that never appears still ends the run).
#include <optional>

namespace vox {

class ScreenshotSchedule {
 public:
  ScreenshotSchedule(int frame, std::optional<double> afterSeconds, double graceSeconds)
      : frame_(frame), after_(afterSeconds), grace_(graceSeconds) {}

  // One drawn frame at `now` seconds since the start; true when the picture is due with it.
  bool FrameDrawn(double now, bool worldShown) {
    ++frames_;
    if (!after_) return frames_ == frame_;
    if (worldShown && !firstWorld_) firstWorld_ = now;
    return (firstWorld_ && now - *firstWorld_ >= *after_) || now >= *after_ + grace_;
  }

 private:
  int frame_;
  std::optional<double> after_;
  double grace_;
  int frames_ = 0;
  std::optional<double> firstWorld_;
};

}  // namespace vox
