#pragma once
// Frame time, fixed step and time scale of a scene.
//
// Advance(realSeconds) starts a frame: deltaTime is the scaled frame time; the fixed-step
// accumulator gains deltaTime and TakeFixedStep() hands out whole steps of fixedDeltaTime until it
// holds less than one. A long stall is capped at maxDeltaTime so that a frame never runs an
// unbounded number of fixed steps.
namespace vox {

struct FrameClock {
  double fixedDeltaTime = 0.02;
  double maxDeltaTime = 0.25;
  double timeScale = 1.0;
  // Frames per second the main loop aims at; 0 or less runs as fast as it can.
  int targetFrameRate = 0;

  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double time = 0.0;           // scaled game time since start
  double unscaledTime = 0.0;   // real time since start
  long frameCount = 0;
  // True while the scene runs the fixed steps of a frame (FixedUpdate).
  bool inFixedStep = false;

  // The time step of the code running now: fixedDeltaTime inside a fixed step, deltaTime outside.
  double CurrentStep() const { return inFixedStep ? fixedDeltaTime : deltaTime; }

  void Advance(double realSeconds);
  bool TakeFixedStep();

 private:
  double accumulator_ = 0.0;
};

}  // namespace vox
