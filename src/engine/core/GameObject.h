#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects are created and
// destroyed only through their Scene; destruction is deferred to the end of the frame.
//
// An object and its components can share one heap block: the scene makes the object with room
// after it (a template asks for as much as its builder used the last time), and AddComponent
// constructs a component there while it fits, else on the heap. Tens of thousands of voxel
// objects each save the headers and size-class rounding of four allocations that way. The object
// owns its components either way and destroys them with itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/InstanceNumber.h"
#include "engine/core/Name.h"
#include "engine/core/ObjectLayer.h"
#include "engine/core/Tag.h"
#include "engine/core/Transform.h"

namespace vox {

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();
  // The block of an object holds its components' room too (Make): it goes back whole.
  static void operator delete(void* block) { ::operator delete(block); }

  // Room for components after the object is capped: a template that once built something huge
  // does not make every later object huge. It is counted in units of 8 bytes (every component is
  // 8-byte aligned, having a table pointer), so that its size fits a byte.
  static constexpr size_t kRoomUnit = 8;
  static constexpr size_t kMaxComponentRoom = UINT8_MAX * kRoomUnit;
  static_assert(kMaxComponentRoom <= ComponentList::kMaxRoom);

  Scene& GetScene() const { return *InstanceNumber<Scene>::Find(sceneNumber_); }

  // Asks for the cache lines of the object and of its components' room, without waiting: a walk
  // over many objects asks a batch ahead, so that their misses overlap.
  void Prefetch() const {
    const auto* first = reinterpret_cast<const std::byte*>(this);
    const size_t bytes = sizeof(GameObject) + RoomSize();
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(first + at);
  }

  // The fields are ordered so that no byte is padding (64 bytes in all: tens of thousands of
  // voxel objects each carry one). The scene is named by its 12-bit InstanceNumber and the tree
  // links live in the scene, for the few objects that have any, so that neither costs a pointer.
  Transform transform;
  ObjectLayer layer;

 private:
  bool activeSelf_ : 1 = true;
  bool destroyed_ : 1 = false;
  bool inTree_ : 1 = false;  // has had a parent or a child: the scene keeps its tree links
  uint16_t sceneNumber_ : InstanceNumber<Scene>::kBits;

 public:
  Name name;

 private:
  Tag tag_;  // set through SetTag: the scene indexes the tags it is asked for

 public:
  // Asset id of the template this object was made from, 0 for objects built by hand.
  uint32_t assetId = 0;

  const Tag& GetTag() const { return tag_; }
  void SetTag(const Tag& tag);

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Parent in the object tree (nullptr = root). Keeps world position as it is.
  void SetParent(GameObject* parent);
  GameObject* Parent() const { return inTree_ ? TreeParent() : nullptr; }
  // The children, in the order they were attached.
  std::span<GameObject* const> Children() const;

  bool IsDestroyed() const { return destroyed_; }

  // Adds a component, runs its Awake and, when the object is active, its OnEnable.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    if (components_.full()) throw std::length_error("too many components on one object");
    // A component's place in the room is where it would be if every component so far had fitted,
    // so the room never holds two at once however they came; once one did not fit, the later
    // ones go to the heap too.
    const size_t offset = AlignUp(ComponentBytes(), alignof(T));
    const bool roomAligned = alignof(T) <= kRoomAlignment;
    if (roomAligned) componentUnits_ = UnitsOf(std::min(offset + sizeof(T), kMaxComponentRoom));
    T* component;
    if (roomAligned && offset + sizeof(T) <= RoomSize()) {
      component = new (Room() + offset) T(std::forward<Args>(args)...);
    } else {
      static_assert(alignof(T) <= Component::kMaxHeapHeader, "a component is at most 64-byte aligned");
      constexpr size_t header = Component::HeapHeader(alignof(T));
      std::byte* block = static_cast<std::byte*>(Component::AllocateHeapBlock(header + sizeof(T), header));
      try {
        component = new (block + header) T(std::forward<Args>(args)...);
      } catch (...) {
        Component::FreeHeapBlock(block, header);
        throw;
      }
      *reinterpret_cast<GameObject**>(block + header - sizeof(GameObject*)) = this;
      component->SetHeapHeaderLength(header);
    }
    Attach(component, kFrameCallbacksOf<T>);
    return *component;
  }

  // Bytes that the components added so far take when they all sit in the object's room: what a
  // template asks for when it makes its next object.
  size_t ComponentBytes() const { return size_t{componentUnits_} * kRoomUnit; }

  // First component of kind T (or derived from it), else nullptr.
  template <class T>
  T* GetComponent() const {
    for (Component* component : Components()) {
      if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (Component* component : Components()) {
      if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
  }

  // In the order they were added.
  ComponentRange Components() const { return {components_, RoomAddress()}; }

  // Calls the named handler on every component that has it; true if any had it.
  bool SendMessage(std::string_view handler, const HandlerArgs& args = {});

 private:
  friend class Scene;
  friend class Component;
  GameObject(Scene& scene, Name name, size_t componentRoom);
  // An object in one block with `componentRoom` bytes for components after it.
  static std::unique_ptr<GameObject> Make(Scene& scene, Name name, size_t componentRoom);

  // The room starts right after the object, so it is aligned as the object is; a component that
  // needs more (none of the game's do) goes to the heap. A component's offset in the room is
  // then the same in every object of a template.
  static constexpr size_t kRoomAlignment = alignof(void*);
  static constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
  // Whole units for `bytes` (at most kMaxComponentRoom), rounded up.
  static uint8_t UnitsOf(size_t bytes) { return static_cast<uint8_t>((bytes + kRoomUnit - 1) / kRoomUnit); }
  size_t RoomSize() const { return size_t{roomUnits_} * kRoomUnit; }
  std::byte* Room() { return reinterpret_cast<std::byte*>(RoomAddress()); }
  uintptr_t RoomAddress() const { return reinterpret_cast<uintptr_t>(this) + sizeof(GameObject); }
  bool InRoom(const Component* component) const;
  Component* ComponentAt(size_t index) const { return components_.At(index, RoomAddress()); }
  void Attach(Component* component, uint8_t frameCallbacks);
  // Delivers OnEnable / OnDisable to match the current active state.
  void RefreshActivation();

  // The object's place in the tree, kept by its scene from when it first gets a parent or a
  // child (inTree_): most objects (every voxel) are roots without children and have none.
  struct TreeLinks {
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
  };
  TreeLinks& TreeLink();
  GameObject* TreeParent() const;

  // Owned: in the room, or on the heap (InRoom tells). The fields below sit in its tail padding.
  [[no_unique_address]] ComponentList components_;
  // Bytes for components after the object in its block, and ComponentBytes(), in kRoomUnit.
  uint8_t roomUnits_ = 0;
  uint8_t componentUnits_ = 0;
  uint32_t slot_ = 0;  // its index in the scene's list of objects
};

}  // namespace vox
