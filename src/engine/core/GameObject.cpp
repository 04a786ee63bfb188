#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace vox {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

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
  if (transform.parent != nullptr) {
    auto& siblings = transform.parent->transform.children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  transform.parent = parent;
  if (parent != nullptr) parent->transform.children.push_back(this);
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

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  // Most objects carry a handful of components: one allocation for them instead of three growths.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(component));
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
