#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects are created and
// destroyed only through their Scene; destruction is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace vox {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& GetScene() const { return *scene_; }

  std::string name;
  std::string tag;
  int layer = 0;
  Transform transform;
  // Asset id of the template this object was made from, 0 for objects built by hand.
  uint32_t assetId = 0;

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Parent in the object tree (nullptr = root). Keeps world position as it is.
  void SetParent(GameObject* parent);

  bool IsDestroyed() const { return destroyed_; }

  // Adds a component, runs its Awake and, when the object is active, its OnEnable.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // First component of kind T (or derived from it), else nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the named handler on every component that has it; true if any had it.
  bool SendMessage(std::string_view handler, const HandlerArgs& args = {});

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  // Delivers OnEnable / OnDisable to match the current active state.
  void RefreshActivation();

  Scene* scene_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vox
