#pragma once
// Position and rotation of a scene object in world space, with its place in the object tree.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vox {

class GameObject;

// The children of an object, in the order they were attached. Most objects (every voxel) have
// none, so the list costs one pointer until the first child comes.
class ChildList {
 public:
  void Add(GameObject* child) {
    if (list_ == nullptr) list_ = std::make_unique<std::vector<GameObject*>>();
    list_->push_back(child);
  }
  void Remove(GameObject* child) {
    if (list_ != nullptr) list_->erase(std::remove(list_->begin(), list_->end(), child), list_->end());
  }
  size_t size() const { return list_ == nullptr ? 0 : list_->size(); }
  bool empty() const { return size() == 0; }
  GameObject* const* begin() const { return list_ == nullptr ? nullptr : list_->data(); }
  GameObject* const* end() const { return list_ == nullptr ? nullptr : list_->data() + list_->size(); }

 private:
  std::unique_ptr<std::vector<GameObject*>> list_;
};

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  GameObject* parent = nullptr;
  ChildList children;
};

}  // namespace vox
