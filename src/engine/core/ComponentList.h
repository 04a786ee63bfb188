#pragma once
// The components of one scene object, in the order they were added, in 10 bytes of the object.
//
// A component in the object's room (GameObject) is kept as one byte, its offset from the room's
// start in units of its alignment, so up to eight of them live in the list itself; a voxel has
// four. A template's components sit at the same offsets in every object it makes. A lone
// component elsewhere (an object built by hand with one component) is kept as its pointer. Past
// that, the list moves to a heap array of pointers. The list only points: which block a component
// lives in, and so how it is freed, is the object's business.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/core/Component.h"

namespace vox {

class ComponentList {
 public:
  // In-room offsets count in this unit, in one byte each: the room may be up to kMaxRoom bytes.
  static constexpr size_t kUnit = alignof(Component);
  static constexpr size_t kMaxRoom = kUnit * 256;
  static constexpr size_t kMaxSize = UINT8_MAX;

  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() {
    if (OnHeap()) delete[] heap_;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kMaxSize; }

  // The component at `index`; `room` is the address in-room offsets count from.
  Component* At(size_t index, uintptr_t room) const {
    if (capacity_ == kOffsets) return reinterpret_cast<Component*>(room + size_t{offsets_[index]} * kUnit);
    return capacity_ == kOne ? one_ : heap_[index];
  }

  // Appends a component (the list must not be full()). `room` as for At; `inRoom` tells whether
  // the component lies in the room, within kMaxRoom of its start.
  void Add(Component* component, uintptr_t room, bool inRoom) {
    if (capacity_ == kOffsets) {
      if (inRoom && size_ < kInline) {
        offsets_[size_++] = static_cast<uint8_t>((reinterpret_cast<uintptr_t>(component) - room) / kUnit);
        return;
      }
      if (size_ == 0) {
        one_ = component;
        capacity_ = kOne;
        size_ = 1;
        return;
      }
    }
    if (!OnHeap()) MoveToHeap(room);
    if (size_ == capacity_) Grow();
    heap_[size_++] = component;
  }

 private:
  static constexpr size_t kInline = 8;
  // Values of capacity_ below a heap array's length: what the union holds instead.
  static constexpr uint8_t kOffsets = 0;
  static constexpr uint8_t kOne = 1;
  bool OnHeap() const { return capacity_ > kOne; }

  void MoveToHeap(uintptr_t room) {
    const size_t capacity = std::max<size_t>(4, 2 * size_t{size_});
    auto heap = std::make_unique<Component*[]>(capacity);
    for (size_t i = 0; i < size_; ++i) heap[i] = At(i, room);
    heap_ = heap.release();
    capacity_ = static_cast<uint8_t>(capacity);
  }

  void Grow() {
    const size_t capacity = std::min<size_t>(size_t{capacity_} * 2, kMaxSize);
    auto grown = std::make_unique<Component*[]>(capacity);
    std::memcpy(grown.get(), heap_, size_ * sizeof(Component*));
    delete[] heap_;
    heap_ = grown.release();
    capacity_ = static_cast<uint8_t>(capacity);
  }

  // Which member is in use follows from capacity_.
  union {
    uint8_t offsets_[kInline]{};
    Component* one_;
    Component** heap_;
  };
  uint8_t size_ = 0;
  uint8_t capacity_ = kOffsets;
};

// The components of an object as a range of pointers (GameObject::Components). It reads the list
// at each step, so it stays valid while components are added (a loop does not reach those added
// after it took end(), as an index loop up to a count taken first).
class ComponentRange {
 public:
  class iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = Component*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Component*;

    iterator() = default;
    iterator(const ComponentList* list, uintptr_t room, size_t index) : list_(list), room_(room), index_(index) {}
    Component* operator*() const { return list_->At(index_, room_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++index_;
      return before;
    }
    iterator& operator--() {
      --index_;
      return *this;
    }
    iterator operator--(int) {
      iterator before = *this;
      --index_;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

   private:
    const ComponentList* list_ = nullptr;
    uintptr_t room_ = 0;
    size_t index_ = 0;
  };

  ComponentRange(const ComponentList& list, uintptr_t room) : list_(&list), room_(room) {}
  size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  Component* operator[](size_t index) const { return list_->At(index, room_); }
  iterator begin() const { return {list_, room_, 0}; }
  iterator end() const { return {list_, room_, list_->size()}; }
  std::reverse_iterator<iterator> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<iterator> rend() const { return std::reverse_iterator(begin()); }

 private:
  const ComponentList* list_;
  uintptr_t room_;
};

}  // namespace vox
