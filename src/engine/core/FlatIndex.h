#pragma once
// A hash index of objects that carry their own key: tens of thousands of voxels by the cell each
// keeps, every spawned networked object by its net id. A slot holds only the object's pointer
// (open addressing, linear probing, backward-shift deletion) and one control byte; the key is read
// from the object itself through KeyOf. Against a map of (key, pointer) pairs that halves or
// thirds the bytes per entry, and against std::unordered_map it costs no allocation per entry.
//
// The control byte of a used slot carries seven bits of the key's hash, so a lookup reads an
// object only when those match: a miss, or a probe past other entries, reads the two arrays and
// nothing else.
//
// What callers must know:
//   - An object's key must not change while it is indexed (the index would no longer find it,
//     and would misplace others when it shifts entries); erase it first, then insert it again.
//   - The objects stay where they are: a pointer found here holds until the object goes. Any
//     insertion or erase may reorder the slots, so nothing may be inserted or erased while the
//     index is being iterated.
//   - Iteration order is the slot order, which no caller may rely on.
//
// The caller's hash is mixed once more before its bits pick a slot and the control byte, so a
// hash whose low bits are weak (a plain multiply of the coordinates) still spreads over the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vox {

template <class T, class KeyOf, class Hash>
class FlatIndex {
 public:
  using Key = std::remove_cvref_t<std::invoke_result_t<KeyOf, const T&>>;

  class Iterator {
   public:
    Iterator(const FlatIndex* index, size_t slot) : index_(index), slot_(slot) { SkipFree(); }
    T* operator*() const { return index_->slots_[slot_]; }
    Iterator& operator++() {
      ++slot_;
      SkipFree();
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.slot_ == b.slot_; }

   private:
    void SkipFree() {
      while (slot_ < index_->control_.size() && index_->control_[slot_] == kFree) ++slot_;
    }
    const FlatIndex* index_;
    size_t slot_;
  };

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, control_.size()); }

  // The object indexed under the key, nullptr when there is none.
  T* find(const Key& key) const {
    const size_t slot = FindSlot(key, Mix(key));
    return slot == control_.size() ? nullptr : slots_[slot];
  }
  bool contains(const Key& key) const { return find(key) != nullptr; }

  // A batch of finds whose keys are known ahead asks for what each will read, in two rounds over
  // the whole batch before the finds: first the slots where each find starts (PrefetchSlotOf),
  // then, those now at hand, the entry each will compare (PrefetchEntryOf). Their misses then
  // overlap instead of coming one after another.
  void PrefetchSlotOf(const Key& key) const {
    if (size_ == 0) return;
    const size_t slot = Home(Mix(key));
    __builtin_prefetch(&control_[slot]);
    // The entry is at most a few slots past its home, mostly: the pointers of the next line too.
    __builtin_prefetch(&slots_[slot]);
    __builtin_prefetch(&slots_[std::min(slot + 8, slots_.size() - 1)]);
  }
  void PrefetchEntryOf(const Key& key) const {
    if (size_ == 0) return;
    // The first entry of the probe run whose control byte matches: where the find will look (near
    // the full load, most entries sit past their home slot).
    const uint64_t hash = Mix(key);
    const uint8_t control = ControlOf(hash);
    for (size_t slot = Home(hash);; slot = Next(slot)) {
      if (control_[slot] == kFree) return;
      if (control_[slot] == control) {
        PrefetchKeyOf(*slots_[slot]);
        return;
      }
    }
  }

  // Indexes the object under its key. An object indexed under the same key before leaves the
  // index and is returned; nullptr when there was none.
  T* insert(T& object) {
    const Key& key = KeyOf{}(object);
    const uint64_t hash = Mix(key);
    size_t slot = FindSlot(key, hash);
    if (slot != control_.size()) return std::exchange(slots_[slot], &object);
    if ((size_ + 1) * 8 > control_.size() * 7) Grow();  // load factor at most seven eighths
    slot = FreeSlotFor(hash);
    control_[slot] = ControlOf(hash);
    slots_[slot] = &object;
    ++size_;
    return nullptr;
  }

  // Removes the object indexed under the key; false when there was none.
  bool erase(const Key& key) {
    const size_t slot = FindSlot(key, Mix(key));
    if (slot == control_.size()) return false;
    EraseSlot(slot);
    return true;
  }

  void clear() {
    slots_.clear();
    control_.clear();
    size_ = 0;
  }

 private:
  static constexpr uint8_t kFree = 0;

  static uint64_t Mix(const Key& key) {
    // The finaliser of a 64-bit mix: every bit of the caller's hash reaches every bit used below.
    uint64_t h = static_cast<uint64_t>(Hash{}(key));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }
  // A used slot's control byte: the high bit set, and seven bits of the hash that the home slot
  // (taken from the high bits) does not depend on much.
  static uint8_t ControlOf(uint64_t hash) { return static_cast<uint8_t>(0x80u | (hash & 0x7Fu)); }
  // The high half of hash * slots: any table size, not only powers of two, so the table can grow
  // by half instead of doubling.
  size_t Home(uint64_t hash) const {
    return static_cast<size_t>((static_cast<unsigned __int128>(hash) * control_.size()) >> 64);
  }
  size_t Next(size_t slot) const { return slot + 1 == control_.size() ? 0 : slot + 1; }

  // The slot holding the key, control_.size() when it is absent.
  size_t FindSlot(const Key& key, uint64_t hash) const {
    if (size_ == 0) return control_.size();
    const uint8_t control = ControlOf(hash);
    for (size_t slot = Home(hash);; slot = Next(slot)) {
      if (control_[slot] == kFree) return control_.size();
      if (control_[slot] == control && KeyOf{}(*slots_[slot]) == key) return slot;
    }
  }

  size_t FreeSlotFor(uint64_t hash) const {
    size_t slot = Home(hash);
    while (control_[slot] != kFree) slot = Next(slot);
    return slot;
  }

  void Grow() {
    std::vector<T*> oldSlots = std::move(slots_);
    std::vector<uint8_t> oldControl = std::move(control_);
    // Growing by half: a table holds 1.14 to 1.71 slots per entry, where doubling would hold 1.14
    // to 2.29. Seven eighths full is still cheap to probe: a probe reads the control bytes in
    // order, and reads an object only where seven bits of the hash match.
    const size_t capacity = oldControl.empty() ? 16 : oldControl.size() + oldControl.size() / 2;
    slots_.assign(capacity, nullptr);
    control_.assign(capacity, kFree);
    for (size_t i = 0; i < oldControl.size(); ++i) {
      if (oldControl[i] == kFree) continue;
      if (i + kReadAhead < oldControl.size() && oldControl[i + kReadAhead] != kFree) PrefetchKeyOf(*oldSlots[i + kReadAhead]);
      const size_t slot = FreeSlotFor(Mix(KeyOf{}(*oldSlots[i])));
      control_[slot] = oldControl[i];
      slots_[slot] = oldSlots[i];
    }
  }

  // Asks for the cache line of an object's key, without waiting for it.
  static void PrefetchKeyOf(const T& object) {
    if constexpr (std::is_reference_v<std::invoke_result_t<KeyOf, const T&>>) {
      __builtin_prefetch(&KeyOf{}(object));  // the address only: nothing is read yet
    } else {
      __builtin_prefetch(&object);
    }
  }
  // How far ahead of the entry being read the walks of many objects ask for keys.
  static constexpr size_t kReadAhead = 16;

  // Backward-shift deletion: later entries of the probe run move up into the hole, so lookups
  // never meet tombstones. Each entry of the run is read for its home, a cache miss each where the
  // objects lie apart; they are asked for ahead, so that their misses overlap instead of coming
  // one after another (a run is a few dozen entries near the full load).
  void EraseSlot(size_t hole) {
    control_[hole] = kFree;
    slots_[hole] = nullptr;
    // The shift writes only at and before the entry being read, so the run ahead stays as it is.
    size_t ahead = Next(hole);
    for (size_t n = 0; n < kReadAhead && control_[ahead] != kFree; ++n, ahead = Next(ahead)) PrefetchKeyOf(*slots_[ahead]);
    for (size_t next = Next(hole); control_[next] != kFree; next = Next(next)) {
      if (control_[ahead] != kFree) {
        PrefetchKeyOf(*slots_[ahead]);
        ahead = Next(ahead);
      }
      const size_t home = Home(Mix(KeyOf{}(*slots_[next])));
      // The entry may move into the hole unless its home lies cyclically within (hole, next].
      const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (homeAfterHole) continue;
      slots_[hole] = slots_[next];
      control_[hole] = control_[next];
      control_[next] = kFree;
      slots_[next] = nullptr;
      hole = next;
    }
    --size_;
  }

  std::vector<T*> slots_;         // one per slot
  std::vector<uint8_t> control_;  // one per slot: kFree, or the used slot's hash bits
  size_t size_ = 0;
};

}  // namespace vox
