#pragma once
// Work spread over frames: the scene calls Step() once per frame until it returns true (done).
// Each Step does a budget of work and keeps its own resume point.
#include <functional>

namespace vox {

class SteppedTask {
 public:
  virtual ~SteppedTask() = default;
  // Does one frame's budget of work; true when the task is finished.
  virtual bool Step() = 0;
};

// A task from a callable, for small tasks that keep their state in captures.
class LambdaTask final : public SteppedTask {
 public:
  explicit LambdaTask(std::function<bool()> step) : step_(std::move(step)) {}
  bool Step() override { return step_(); }

 private:
  std::function<bool()> step_;
};

}  // namespace vox
