#pragma once
// The component pointers of one scene object, in the order they were added. Most objects carry at
// most four components (a voxel has exactly four), so those live inside the object itself; only a
// fifth moves the list to the heap. The list only points: which block a component lives in, and
// so how it is freed, is the object's business (GameObject).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace vox {

class Component;

class ComponentList {
 public:
  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() {
    if (OnHeap()) delete[] slots_.heap;
  }

  void push_back(Component* component) {
    if (size_ == capacity_) {
      const uint32_t capacity = capacity_ * 2;
      auto grown = std::make_unique<Component*[]>(capacity);
      std::memcpy(grown.get(), data(), size_ * sizeof(Component*));
      if (OnHeap()) delete[] slots_.heap;
      slots_.heap = grown.release();
      capacity_ = capacity;
    }
    data()[size_++] = component;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Component* operator[](size_t index) const { return data()[index]; }
  Component* const* begin() const { return data(); }
  Component* const* end() const { return data() + size_; }
  std::span<Component* const> View() const { return {data(), size_}; }

 private:
  static constexpr uint32_t kInline = 4;
  bool OnHeap() const { return capacity_ > kInline; }
  Component** data() { return OnHeap() ? slots_.heap : slots_.inline_; }
  Component* const* data() const { return OnHeap() ? slots_.heap : slots_.inline_; }

  // The inline pointers, or the heap array once there are more: the capacity tells which.
  union Slots {
    Component* inline_[kInline];
    Component** heap;
  };
  Slots slots_{};
  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
};

}  // namespace vox
