#pragma once
// The virtual input layer: named buttons ("MouseL", "MouseR", ...) and axes that the game reads,
// fed by whatever drives this scene: the SDL shell from keyboard, mouse and touch, or a bot from
// its script. The game never looks at devices, so a bot runs the same client code as a person.
//
// One per scene (Scene::Service). GetButtonDown is true in the frame a button went from up to
// down (also when it went up again before the frame's end): the state of the frame before is kept
// at the end of each frame (a Render-phase hook).
//
// It also holds whether the application has the input focus, as the platform last reported it
// (true until a first report). Each report counts, so a reader that polls once a frame can tell
// that a report came even when the state it reports is the one it already had.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Scene.h"

namespace vox {

class Input {
 public:
  static Input& Of(Scene& scene);

  // A press and its release inside one frame (a quick tap between two polls) still count as the
  // frame's press and release: GetButtonDown and GetButtonUp see what happened, not just where
  // the button ended.
  void SetButton(const std::string& name, bool held) {
    const bool was = Held(held_, name);
    if (held && !was) pressed_.insert(name);
    if (!held && was) released_.insert(name);
    held_[name] = held;
  }
  void SetAxis(const std::string& name, float value) { axes_[name] = value; }

  bool GetButton(const std::string& name) const { return Held(held_, name); }
  bool GetButtonDown(const std::string& name) const {
    return pressed_.contains(name) || (Held(held_, name) && !Held(before_, name));
  }
  bool GetButtonUp(const std::string& name) const {
    return released_.contains(name) || (!Held(held_, name) && Held(before_, name));
  }
  float GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
  }

  void ReportFocus(bool focused) {
    focused_ = focused;
    ++focusReports_;
  }
  bool HasFocus() const { return focused_; }
  // How many focus reports arrived so far.
  unsigned FocusReports() const { return focusReports_; }

  // Whether a person's devices feed this layer (the window's shell says so); a bot or a test
  // that sets buttons and axes itself leaves it false.
  void SetFedByDevices(bool fed) { fedByDevices_ = fed; }
  bool FedByDevices() const { return fedByDevices_; }
  // Whether a text field of the interface has the keyboard this frame (typed keys are text then,
  // not movement).
  void SetTextInputActive(bool active) { textInputActive_ = active; }
  bool TextInputActive() const { return textInputActive_; }

  // Ends the frame: what is held now is "before" for the next one.
  void EndFrame() {
    before_ = held_;
    pressed_.clear();
    released_.clear();
  }

 private:
  static bool Held(const std::unordered_map<std::string, bool>& map, const std::string& name) {
    auto it = map.find(name);
    return it != map.end() && it->second;
  }
  std::unordered_map<std::string, bool> held_;
  std::unordered_map<std::string, bool> before_;
  std::unordered_set<std::string> pressed_;   // went down during this frame
  std::unordered_set<std::string> released_;  // went up during this frame
  std::unordered_map<std::string, float> axes_;
  bool focused_ = true;
  unsigned focusReports_ = 0;
  bool fedByDevices_ = false;
  bool textInputActive_ = false;
  bool hooked_ = false;
};

inline Input& Input::Of(Scene& scene) {
  Input& input = scene.Service<Input>();
  if (!input.hooked_) {
    input.hooked_ = true;
    Input* self = &input;
    scene.AddHook(FramePhase::Render, [self] { self->EndFrame(); });
  }
  return input;
}

}  // namespace vox
