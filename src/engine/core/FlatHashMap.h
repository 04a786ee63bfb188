#pragma once
// A hash map that keeps its entries in one array (open addressing, linear probing, backward-shift
// deletion), for the big maps of small keys that are looked up far more often than they change:
// tens of thousands of objects by cell. Against std::unordered_map it costs no allocation per
// entry and a lookup reads one or two neighbouring slots instead of following a node pointer.
//
// Differences from std::unordered_map that callers must know:
//   - Any insertion may move every entry (the table grows): pointers, references and iterators
//     into the map hold only until the next insertion.
//   - Erasing moves later entries of the same probe run back, so nothing may be erased while the
//     map is being iterated; erase returns nothing for that reason.
//   - Iteration order is the slot order, which no caller may rely on.
//   - The key of an entry reached through an iterator must not be changed.
//
// The caller's hash is mixed once more before its low bits pick a slot, so a hash whose low bits
// are weak (a plain multiply of the coordinates) still spreads over the table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vox {

template <class Key, class Value, class Hash = std::hash<Key>>
class FlatHashMap {
 public:
  using value_type = std::pair<Key, Value>;

  template <bool Const>
  class Iterator {
   public:
    using Map = std::conditional_t<Const, const FlatHashMap, FlatHashMap>;
    using Entry = std::conditional_t<Const, const value_type, value_type>;

    Iterator(Map* map, size_t slot) : map_(map), slot_(slot) { SkipFree(); }
    // A const iterator from a mutable one.
    operator Iterator<true>() const { return Iterator<true>(map_, slot_); }

    Entry& operator*() const { return map_->entries_[slot_]; }
    Entry* operator->() const { return &map_->entries_[slot_]; }
    Iterator& operator++() {
      ++slot_;
      SkipFree();
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.slot_ == b.slot_; }

   private:
    friend class FlatHashMap;
    void SkipFree() {
      while (slot_ < map_->used_.size() && !map_->used_[slot_]) ++slot_;
    }
    Map* map_;
    size_t slot_;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, used_.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, used_.size()); }

  iterator find(const Key& key) { return iterator(this, FindSlot(key)); }
  const_iterator find(const Key& key) const { return const_iterator(this, FindSlot(key)); }
  bool contains(const Key& key) const { return FindSlot(key) != used_.size(); }
  size_t count(const Key& key) const { return contains(key) ? 1 : 0; }

  // The value of the key, value-initialised when the key was not there.
  Value& operator[](const Key& key) {
    size_t slot = FindSlot(key);
    if (slot != used_.size()) return entries_[slot].second;
    if ((size_ + 1) * 4 > used_.size() * 3) Grow();  // load factor at most three quarters
    slot = FreeSlotFor(key);
    used_[slot] = 1;
    entries_[slot] = value_type(key, Value());
    ++size_;
    return entries_[slot].second;
  }

  void erase(const_iterator it) { EraseSlot(it.slot_); }
  size_t erase(const Key& key) {
    size_t slot = FindSlot(key);
    if (slot == used_.size()) return 0;
    EraseSlot(slot);
    return 1;
  }

  void clear() {
    entries_.clear();
    used_.clear();
    size_ = 0;
  }

 private:
  size_t Home(const Key& key) const {
    // The finaliser of a 64-bit mix: every bit of the caller's hash reaches the low bits.
    uint64_t h = static_cast<uint64_t>(Hash{}(key));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    // The high half of h * slots: any table size, not only powers of two, so the table can grow
    // by half instead of doubling.
    return static_cast<size_t>((static_cast<unsigned __int128>(h) * used_.size()) >> 64);
  }
  size_t Next(size_t slot) const { return slot + 1 == used_.size() ? 0 : slot + 1; }

  // The slot holding the key, used_.size() when it is absent.
  size_t FindSlot(const Key& key) const {
    if (size_ == 0) return used_.size();
    for (size_t slot = Home(key);; slot = Next(slot)) {
      if (!used_[slot]) return used_.size();
      if (entries_[slot].first == key) return slot;
    }
  }

  size_t FreeSlotFor(const Key& key) const {
    size_t slot = Home(key);
    while (used_[slot]) slot = Next(slot);
    return slot;
  }

  void Grow() {
    std::vector<value_type> oldEntries = std::move(entries_);
    std::vector<uint8_t> oldUsed = std::move(used_);
    // Growing by half: a table holds 1.33 to 2 slots per entry, where doubling held 1.33 to 2.67.
    const size_t capacity = oldUsed.empty() ? 16 : oldUsed.size() + oldUsed.size() / 2;
    entries_.assign(capacity, value_type());
    used_.assign(capacity, 0);
    for (size_t i = 0; i < oldUsed.size(); ++i) {
      if (!oldUsed[i]) continue;
      size_t slot = FreeSlotFor(oldEntries[i].first);
      used_[slot] = 1;
      entries_[slot] = std::move(oldEntries[i]);
    }
  }

  // Backward-shift deletion: later entries of the probe run move up into the hole, so lookups
  // never meet tombstones.
  void EraseSlot(size_t hole) {
    used_[hole] = 0;
    entries_[hole] = value_type();
    for (size_t next = Next(hole); used_[next]; next = Next(next)) {
      size_t home = Home(entries_[next].first);
      // The entry may move into the hole unless its home lies cyclically within (hole, next].
      bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (homeAfterHole) continue;
      entries_[hole] = std::move(entries_[next]);
      used_[hole] = 1;
      used_[next] = 0;
      entries_[next] = value_type();
      hole = next;
    }
    --size_;
  }

  std::vector<value_type> entries_;  // one per slot
  std::vector<uint8_t> used_;        // one flag per slot of entries_
  size_t size_ = 0;
};

}  // namespace vox
