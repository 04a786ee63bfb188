#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace vox {

// The room starts right after the object, so the object's size keeps it aligned; in-room
// components are listed by their offset in units that the room's alignment is a multiple of.
static_assert(sizeof(GameObject) % alignof(void*) == 0 && alignof(GameObject) >= alignof(void*));
static_assert(alignof(void*) % ComponentList::kUnit == 0);
// Tens of thousands of voxel objects each carry one: keep it from growing unnoticed.
static_assert(sizeof(GameObject) <= 64);
// An in-room component's distance from its object fits Component::objectOffset_.
static_assert(sizeof(GameObject) + GameObject::kMaxComponentRoom <= UINT16_MAX);

GameObject::GameObject(Scene& scene, Name objectName, size_t componentRoom)
    : sceneNumber_(static_cast<uint16_t>(scene.number_.value())),
      name(std::move(objectName)),
      roomUnits_(static_cast<uint8_t>(componentRoom / kRoomUnit)) {}

std::unique_ptr<GameObject> GameObject::Make(Scene& scene, Name name, size_t componentRoom) {
  // Whole units: what the object records is what its block holds.
  componentRoom = std::min(componentRoom, kMaxComponentRoom) / kRoomUnit * kRoomUnit;
  void* block = ::operator new(sizeof(GameObject) + componentRoom);
  return std::unique_ptr<GameObject>(new (block) GameObject(scene, std::move(name), componentRoom));
}

GameObject::~GameObject() {
  for (Component* component : Components()) {
    if (!component->OnHeap()) {
      component->~Component();
    } else {
      std::byte* block = component->HeapBlock();
      const size_t header = component->HeapHeaderLength();
      component->~Component();
      Component::FreeHeapBlock(block, header);
    }
  }
  if (inTree_) GetScene().trees_.erase(this);
}

bool GameObject::InRoom(const Component* component) const {
  const uintptr_t begin = RoomAddress();
  const auto at = reinterpret_cast<uintptr_t>(component);
  return at >= begin && at < begin + RoomSize();
}

std::span<GameObject* const> GameObject::Children() const {
  if (!inTree_) return {};
  return GetScene().trees_.at(this).children;
}

GameObject* GameObject::TreeParent() const { return GetScene().trees_.at(this).parent; }

GameObject::TreeLinks& GameObject::TreeLink() {
  inTree_ = true;
  return GetScene().trees_[this];
}

void GameObject::SetTag(const Tag& tag) {
  if (tag_ == tag) return;
  const Tag old = tag_;
  tag_ = tag;
  GetScene().OnTagChanged(*this, old);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* node = this; node != nullptr; node = node->Parent()) {
    if (!node->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::SetParent(GameObject* parent) {
  GameObject* old = Parent();
  if (old == parent) return;
  if (old != nullptr) std::erase(old->TreeLink().children, this);
  TreeLink().parent = parent;
  if (parent != nullptr) parent->TreeLink().children.push_back(this);
  RefreshActivation();
}

bool GameObject::SendMessage(std::string_view handler, const HandlerArgs& args) {
  bool any = false;
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    any = ComponentAt(i)->CallHandler(handler, args) || any;
  }
  return any;
}

void GameObject::Attach(Component* raw, uint8_t frameCallbacks) {
  // A heap component's block header already names this object. An in-room one's distance is
  // longer than any heap header less one (see Component::OnHeap), which is how a component tells
  // where it lives.
  static_assert(sizeof(GameObject) >= Component::kMaxHeapHeader);
  if (InRoom(raw)) raw->objectOffset_ = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(raw) - reinterpret_cast<uintptr_t>(this));
  raw->frameCallbacks_ = frameCallbacks;
  components_.Add(raw, RoomAddress(), InRoom(raw));
  GetScene().Enlist(*raw);
  raw->Awake();
  if (!destroyed_ && raw->IsActive() && !raw->activeNotified_) {
    raw->activeNotified_ = true;
    raw->OnEnable();
  }
}

void GameObject::RefreshActivation() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& component = *ComponentAt(i);
    bool active = !destroyed_ && component.IsActive();
    if (active && !component.activeNotified_) {
      component.activeNotified_ = true;
      component.OnEnable();
    } else if (!active && component.activeNotified_) {
      component.activeNotified_ = false;
      component.OnDisable();
    }
  }
  for (GameObject* child : Children()) child->RefreshActivation();
}

}  // namespace vox
