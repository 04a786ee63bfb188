#pragma once
// Hash grid from integer cells to short lists of colliders: the broadphase of the many static
// boxes. Open addressing with linear probing over 16-byte slots, and the lists as linked nodes in
// one pool, so a lookup touches one or two cache lines and tens of thousands of unit boxes cost
// no allocation each.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vox {

class Collider;

// The unit cell [x, x+1) x [y, y+1) x [z, z+1).
struct Cell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
 public:
  // Adds the collider to the cell's list (a collider may be listed in many cells).
  void Insert(Cell cell, Collider* collider);
  // Removes one listing of the collider from the cell; false when it was not listed there.
  bool Erase(Cell cell, Collider* collider);

  // Calls fn(Collider*) for each collider listed in the cell, newest first.
  template <class Fn>
  void ForEachIn(Cell cell, Fn&& fn) const {
    size_t slot = FindSlot(cell);
    if (slot == kNoSlot) return;
    for (uint32_t node = slots_[slot].head; node != kNone; node = nodes_[node].next) fn(nodes_[node].collider);
  }

  size_t CellCount() const { return usedSlots_; }
  size_t ListingCount() const { return listings_; }
  void Clear();

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  struct Slot {
    Cell cell;
    uint32_t head = kNone;  // kNone: the slot is free
  };
  struct Node {
    Collider* collider;
    uint32_t next;
  };

  size_t Home(Cell cell) const;
  size_t FindSlot(Cell cell) const;
  void Grow();
  void FreeSlot(size_t slot);

  std::vector<Slot> slots_;  // size is zero or a power of two
  std::vector<Node> nodes_;
  uint32_t freeNodes_ = kNone;
  size_t usedSlots_ = 0;
  size_t listings_ = 0;
};

}  // namespace vox
