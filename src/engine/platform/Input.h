#pragma once
// The virtual input layer: named buttons ("MouseL", "MouseR", ...) and axes that the game reads,
// fed by whatever drives this scene: the SDL shell from keyboard, mouse and touch, or a bot from
// its script. The game never looks at devices, so a bot runs the same client code as a person.
//
// One per scene (Scene::Service). GetButtonDown is true in the frame a button went from up to
// down (also when it went up again before the frame's end): the state of the frame before is kept
// at the end of each frame (a Render-phase hook).
//
// Virtual axes are the axes that on-screen controls own (the touch joystick, the look area): a
// control registers one by name, updates its value and removes it again. GetAxis adds a registered
// virtual axis's value to what the devices wrote under the same name, so the keys and the joystick
// both move the character. Each registration has its own token (VirtualAxis holds it): a control
// whose axis was replaced by a newer registration of the same name no longer writes or removes it.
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
    const float devices = it == axes_.end() ? 0.0f : it->second;
    auto virtualAxis = virtualAxes_.find(name);
    return virtualAxis == virtualAxes_.end() ? devices : devices + virtualAxis->second.value;
  }

  // Registers a virtual axis of value 0 and returns its token, or 0 when one of that name is
  // registered already (unregister it first to replace it).
  unsigned RegisterVirtualAxis(const std::string& name) {
    if (virtualAxes_.contains(name)) return 0;
    virtualAxes_[name] = VirtualAxisState{++lastToken_, 0.0f};
    return lastToken_;
  }
  // Removes the virtual axis of that name, whoever registered it; nothing when there is none.
  void UnRegisterVirtualAxis(const std::string& name) { virtualAxes_.erase(name); }
  bool IsVirtualAxisRegistered(const std::string& name) const { return virtualAxes_.contains(name); }
  // Whether the registration of `name` made with `token` is still in place.
  bool HoldsVirtualAxis(const std::string& name, unsigned token) const {
    auto it = virtualAxes_.find(name);
    return it != virtualAxes_.end() && it->second.token == token;
  }
  // The registration of `name` made with `token` takes `value`; false (nothing written) when that
  // registration is gone.
  bool UpdateVirtualAxis(const std::string& name, unsigned token, float value) {
    auto it = virtualAxes_.find(name);
    if (it == virtualAxes_.end() || it->second.token != token) return false;
    it->second.value = value;
    return true;
  }
  // Removes the registration of `name` made with `token`; a newer one of that name stays.
  void RemoveVirtualAxis(const std::string& name, unsigned token) {
    auto it = virtualAxes_.find(name);
    if (it != virtualAxes_.end() && it->second.token == token) virtualAxes_.erase(it);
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
  struct VirtualAxisState {
    unsigned token = 0;
    float value = 0.0f;
  };
  std::unordered_map<std::string, VirtualAxisState> virtualAxes_;
  unsigned lastToken_ = 0;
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
