#pragma once
// A growing array kept in pages of 2^PageShift elements, for the big pools of small records that
// grow with the world (the physics grid's bricks and static entries, the observer rebuild heap). A vector that doubles holds
// up to twice what it uses, and while it grows it needs the old and the new array at once; pages
// hold what is used plus at most one page, and growing never moves an element.
//
// Elements are value-initialised when their page is made and reset by emplace_back; indices stay
// valid until clear(), or until pop_back takes their element.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace vox {

template <class T, size_t PageShift>
class PagedVector {
 public:
  static constexpr size_t kPageSize = size_t{1} << PageShift;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](size_t index) { return pages_[index >> PageShift][index & kMask]; }
  const T& operator[](size_t index) const { return pages_[index >> PageShift][index & kMask]; }

  // Appends a value-initialised element and returns it.
  T& emplace_back() {
    if (size_ == pages_.size() * kPageSize) pages_.push_back(std::make_unique<T[]>(kPageSize));
    T& element = (*this)[size_++];
    element = T();
    return element;
  }

  // Removes the last element. A page is let go once the array is a whole page below it, so an
  // array that goes up and down across a page boundary does not make and free a page each time.
  void pop_back() {
    --size_;
    if (pages_.size() >= 2 && size_ + kPageSize <= (pages_.size() - 1) * kPageSize) pages_.pop_back();
  }

  void clear() {
    pages_.clear();
    size_ = 0;
  }

  template <bool Const>
  class Iterator {
   public:
    using Pool = std::conditional_t<Const, const PagedVector, PagedVector>;
    Iterator(Pool* pool, size_t index) : pool_(pool), index_(index) {}
    auto& operator*() const { return (*pool_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    Pool* pool_;
    size_t index_;
  };
  Iterator<false> begin() { return {this, 0}; }
  Iterator<false> end() { return {this, size_}; }
  Iterator<true> begin() const { return {this, 0}; }
  Iterator<true> end() const { return {this, size_}; }

 private:
  static constexpr size_t kMask = kPageSize - 1;
  std::vector<std::unique_ptr<T[]>> pages_;
  size_t size_ = 0;
};

}  // namespace vox
