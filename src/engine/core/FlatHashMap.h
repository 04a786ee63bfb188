#pragma once
// A hash map in one flat array of slots (open addressing, linear probing), for many small entries
// such as the world's changed cells: no node per entry, so a walk over it reads memory in order
// and a copy of it is two array copies, fast enough to take a snapshot of a million entries
// inside a frame. Erasing shifts the following entries back, so no tombstones build up.
//
// The subset of std::unordered_map the game uses: find, count, at, operator[], erase, clear,
// reserve, size, empty and iteration (in slot order, which is not the order of insertion).
// Iteration gives std::pair<Key, Value>&: change the value, never the key. Any insertion or
// erasure invalidates iterators and references.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vox {

template <class Key, class Value, class Hash, class KeyEqual = std::equal_to<Key>>
class FlatHashMap {
 public:
  using value_type = std::pair<Key, Value>;

  template <bool kConst>
  class Iterator {
   public:
    using Map = std::conditional_t<kConst, const FlatHashMap, FlatHashMap>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = FlatHashMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kConst, const value_type&, value_type&>;
    using pointer = std::conditional_t<kConst, const value_type*, value_type*>;

    Iterator() = default;
    Iterator(Map* map, size_t slot) : map_(map), slot_(slot) { SkipFree(); }
    operator Iterator<true>() const { return Iterator<true>(map_, slot_); }

    reference operator*() const { return map_->slots_[slot_]; }
    pointer operator->() const { return &map_->slots_[slot_]; }
    Iterator& operator++() {
      ++slot_;
      SkipFree();
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.slot_ == b.slot_; }

   private:
    void SkipFree() {
      while (slot_ < map_->used_.size() && !map_->used_[slot_]) ++slot_;
    }
    Map* map_ = nullptr;
    size_t slot_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, used_.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, used_.size()); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void clear() {
    slots_.clear();
    used_.clear();
    size_ = 0;
  }

  // Room for `count` entries without growing.
  void reserve(size_t count) {
    size_t capacity = kMinCapacity;
    while (!Fits(count, capacity)) capacity *= 2;
    if (capacity > used_.size()) Rehash(capacity);
  }

  iterator find(const Key& key) { return iterator(this, FindSlot(key)); }
  const_iterator find(const Key& key) const { return const_iterator(this, FindSlot(key)); }
  size_t count(const Key& key) const { return FindSlot(key) == used_.size() ? 0 : 1; }

  Value& at(const Key& key) { return const_cast<Value&>(std::as_const(*this).at(key)); }
  const Value& at(const Key& key) const {
    const size_t slot = FindSlot(key);
    if (slot == used_.size()) throw std::out_of_range("FlatHashMap::at: no such key");
    return slots_[slot].second;
  }

  Value& operator[](const Key& key) {
    if (size_t slot = FindSlot(key); slot != used_.size()) return slots_[slot].second;
    if (!Fits(size_ + 1, used_.size())) Rehash(used_.empty() ? kMinCapacity : used_.size() * 2);
    size_t slot = Home(key);
    while (used_[slot]) slot = Next(slot);
    used_[slot] = 1;
    slots_[slot] = value_type(key, Value{});
    ++size_;
    return slots_[slot].second;
  }

  // Removes the key's entry; false when there was none.
  bool erase(const Key& key) {
    size_t hole = FindSlot(key);
    if (hole == used_.size()) return false;
    // Backward shift: each later entry of the run that may live in the hole moves into it.
    for (size_t slot = Next(hole); used_[slot]; slot = Next(slot)) {
      const size_t home = Home(slots_[slot].first);
      // The entry may move back to the hole unless its home lies cyclically in (hole, slot].
      const bool homeAfterHole = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
      if (homeAfterHole) continue;
      slots_[hole] = std::move(slots_[slot]);
      hole = slot;
    }
    used_[hole] = 0;
    slots_[hole] = value_type{};
    --size_;
    return true;
  }

 private:
  static constexpr size_t kMinCapacity = 16;
  // At most three quarters full: linear probing stays short.
  static bool Fits(size_t count, size_t capacity) { return count * 4 <= capacity * 3; }

  // Fibonacci hashing of the key's hash: the top bits of the product pick the slot, so a hash
  // whose low bits repeat still spreads.
  size_t Home(const Key& key) const {
    const uint64_t mixed = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> shift_);
  }
  size_t Next(size_t slot) const { return (slot + 1) & (used_.size() - 1); }

  // The key's slot, or used_.size() when it is not in the map.
  size_t FindSlot(const Key& key) const {
    if (size_ == 0) return used_.size();
    for (size_t slot = Home(key); used_[slot]; slot = Next(slot)) {
      if (KeyEqual{}(slots_[slot].first, key)) return slot;
    }
    return used_.size();
  }

  void Rehash(size_t capacity) {
    std::vector<value_type> slots(capacity);
    std::vector<uint8_t> used(capacity, 0);
    std::swap(slots, slots_);
    std::swap(used, used_);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    for (size_t i = 0; i < used.size(); ++i) {
      if (!used[i]) continue;
      size_t slot = Home(slots[i].first);
      while (used_[slot]) slot = Next(slot);
      used_[slot] = 1;
      slots_[slot] = std::move(slots[i]);
    }
  }

  std::vector<value_type> slots_;
  std::vector<uint8_t> used_;  // per slot: 1 when it holds an entry
  size_t size_ = 0;
  unsigned shift_ = 64;
};

}  // namespace vox
