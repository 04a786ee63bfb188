#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace vox {

namespace {
constexpr size_t RoomOffset() { return sizeof(GameObject); }
}  // namespace
static_assert(sizeof(GameObject) % alignof(void*) == 0 && alignof(GameObject) >= alignof(void*));

GameObject::GameObject(Scene& scene, std::string objectName, size_t componentRoom)
    : name(std::move(objectName)), scene_(&scene), roomSize_(static_cast<uint16_t>(componentRoom)) {}

std::unique_ptr<GameObject> GameObject::Make(Scene& scene, std::string name, size_t componentRoom) {
  componentRoom = std::min(componentRoom, kMaxComponentRoom);
  void* block = ::operator new(RoomOffset() + componentRoom);
  return std::unique_ptr<GameObject>(new (block) GameObject(scene, std::move(name), componentRoom));
}

GameObject::~GameObject() {
  for (Component* component : components_) {
    if (InRoom(component)) {
      component->~Component();
    } else {
      delete component;
    }
  }
}

std::byte* GameObject::Room() { return reinterpret_cast<std::byte*>(this) + RoomOffset(); }

bool GameObject::InRoom(const Component* component) const {
  const auto begin = reinterpret_cast<uintptr_t>(this) + RoomOffset();
  const auto at = reinterpret_cast<uintptr_t>(component);
  return at >= begin && at < begin + roomSize_;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* node = this; node != nullptr; node = node->transform.parent) {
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
  if (transform.parent == parent) return;
  if (transform.parent != nullptr) transform.parent->transform.children.Remove(this);
  transform.parent = parent;
  if (parent != nullptr) parent->transform.children.Add(this);
  RefreshActivation();
}

bool GameObject::SendMessage(std::string_view handler, const HandlerArgs& args) {
  bool any = false;
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    any = components_[i]->CallHandler(handler, args) || any;
  }
  return any;
}

void GameObject::Attach(Component* raw) {
  raw->object_ = this;
  components_.push_back(raw);
  raw->Awake();
  if (!destroyed_ && raw->IsActive() && !raw->activeNotified_) {
    raw->activeNotified_ = true;
    raw->OnEnable();
  }
}

void GameObject::RefreshActivation() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    bool active = !destroyed_ && component.IsActive();
    if (active && !component.activeNotified_) {
      component.activeNotified_ = true;
      component.OnEnable();
    } else if (!active && component.activeNotified_) {
      component.activeNotified_ = false;
      component.OnDisable();
    }
  }
  for (GameObject* child : transform.children) child->RefreshActivation();
}

}  // namespace vox
