#pragma once
// A behaviour attached to a scene object.
//
// Lifecycle, all on the main loop:
//   Awake        once, when the component is added (creation)
//   OnEnable     each time it becomes active (object active in its hierarchy and component enabled)
//   Start        once, before the first Update in which it is active (first activation)
//   Update, LateUpdate, FixedUpdate   while active, in the frame order of the Scene
//   OnDisable    each time it stops being active (also before destruction)
//   OnDestroy    once, when the object is destroyed at the end of a frame
//   OnApplicationQuit  once, when the process is asked to quit
//
// CallHandler is the call-by-name entry that timers and dispatch use: a class lists its callable
// handlers in a HandlerTable and forwards to it.
#include <cstdint>
#include <string_view>

#include "engine/core/HandlerTable.h"

namespace vox {

class GameObject;
class Scene;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& Object() const { return *object_; }
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActive() const;

  // Runs the handler of this name if the class has one; false when it has none.
  virtual bool CallHandler(std::string_view name, const HandlerArgs& args);

  // Timers by handler name on this component (see Timers).
  void Invoke(std::string_view handler, double delay);
  void InvokeRepeating(std::string_view handler, double delay, double period);
  void CancelInvoke(std::string_view handler);
  bool IsInvoking(std::string_view handler) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  // One byte of flags: a derived class's fields start right after it (in the base's tail
  // padding), and a voxel's components are packed for that.
  bool enabled_ : 1 = true;
  bool started_ : 1 = false;
  bool activeNotified_ : 1 = false;  // OnEnable delivered and no OnDisable since
  uint8_t frameCallbacks_ : 4 = 0;   // FrameCallback bits of the class, set when it is added
  bool ownsTask_ : 1 = false;        // a stepped task was started for it
};

}  // namespace vox
