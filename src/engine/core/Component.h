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
#include <cstddef>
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

  // The object the component is attached to (once it is added).
  GameObject& Object() const {
    const auto address = reinterpret_cast<uintptr_t>(this);
    if (!OnHeap()) return *reinterpret_cast<GameObject*>(address - objectOffset_);
    return **reinterpret_cast<GameObject* const*>(HeapBlock() + HeapHeaderLength() - sizeof(GameObject*));
  }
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
  // A component on the heap lies `header` bytes into its block, after its object's address in the
  // header's last word; the header is as long as the component's alignment, at least a pointer.
  // In-room components are at least sizeof(GameObject) (no less than kMaxHeapHeader) after their
  // object, and a heap component keeps its header's length less one, so an objectOffset_ below
  // kMaxHeapHeader tells a heap component and its header's length at once.
  static constexpr size_t HeapHeader(size_t alignment) {
    return alignment < sizeof(void*) ? sizeof(void*) : alignment;
  }
  static constexpr size_t kMaxHeapHeader = 64;  // the heap form's limit on a component's alignment
  static void* AllocateHeapBlock(size_t bytes, size_t header);
  static void FreeHeapBlock(void* block, size_t header);
  bool OnHeap() const { return objectOffset_ < kMaxHeapHeader; }
  size_t HeapHeaderLength() const { return size_t{objectOffset_} + 1; }
  void SetHeapHeaderLength(size_t header) { objectOffset_ = static_cast<uint16_t>(header - 1); }
  // The start of a heap component's block: its header before the whole object (which this base
  // may not start, under more than one base).
  std::byte* HeapBlock() const {
    return const_cast<std::byte*>(reinterpret_cast<const std::byte*>(dynamic_cast<const void*>(this))) -
           HeapHeaderLength();
  }

  // Three bytes after the table pointer: a derived class's fields start right after them (in the
  // base's tail padding), and a voxel's components are packed for that. The object is not kept as
  // a pointer, a field that every one of tens of thousands of voxel components would carry: a
  // component in its object's block is found at a fixed distance before it, and a component on
  // the heap has the object's address in its block's header (GameObject::AddComponent).
  bool enabled_ : 1 = true;
  bool started_ : 1 = false;
  bool activeNotified_ : 1 = false;  // OnEnable delivered and no OnDisable since
  uint8_t frameCallbacks_ : 4 = 0;   // FrameCallback bits of the class, set when it is added
  bool ownsTask_ : 1 = false;        // a stepped task was started for it
  // Bytes from the object's address to the component's when it lies in the object's block, else
  // the length of its heap block's header less one (see HeapHeader). A bit-field of a 32-bit unit, so that
  // it follows the flags' byte without a byte of padding.
  uint32_t objectOffset_ : 16 = 0;
};

}  // namespace vox
