#pragma once
// Drives a scene in real time: one RunFrame per iteration, sleeping to hold the clock's target
// frame rate, until the scene asks to quit or an external stop is requested (a signal handler
// sets the flag; only an atomic store is safe there).
#include <atomic>
#include <functional>

namespace vox {

class Scene;

class MainLoop {
 public:
  explicit MainLoop(Scene& scene) : scene_(scene) {}

  // Runs until Scene::Quit, Scene::LoadScene or stopFlag; `beforeFrame` (optional) runs at the start of every frame;
  // `afterFrame` (optional) gets the seconds each frame's work took (beforeFrame and RunFrame, not
  // the sleep that holds the frame rate).
  void Run(const std::atomic<bool>* stopFlag = nullptr, const std::function<void()>& beforeFrame = {},
           const std::function<void(double workSeconds)>& afterFrame = {});

 private:
  Scene& scene_;
};

}  // namespace vox
