#pragma once
// Hash grid from integer cells to short lists of values (PhysicsWorld's static entries): the
// broadphase of the many static boxes.
//
// Layout: cells are grouped in bricks of 4 x 4 x 4. A small open-addressing table (linear
// probing, backward-shift deletion) maps a brick's coordinates to a 256-byte block holding the
// list heads of its 64 cells. A cell with one listing holds the value in its head; longer lists
// are linked nodes in one pool. Neighbouring cells share a brick, so the cells a ray walk or an
// overlap visits one after another sit in the same few cache lines instead of one random slot
// each, and a terrain of 50,000 unit boxes, one per cell, costs no allocation per box and no
// node. A cell's list stays in the order of insertion, newest first.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/PagedVector.h"

namespace vox {

// The unit cell [x, x+1) x [y, y+1) x [z, z+1).
struct Cell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
 public:
  // Values are below kValueLimit.
  static constexpr uint32_t kValueLimit = 0x7FFFFFFFu;

  // Adds the value to the cell's list (a value may be listed in many cells). Returns where the
  // cell sits in the grid, which CellAt turns back into the cell while the cell has a listing.
  // Throws std::length_error for a value of kValueLimit or more, or when the grid is full.
  uint32_t Insert(Cell cell, uint32_t value);
  // Removes one listing of the value from the cell; false when it was not listed there.
  bool Erase(Cell cell, uint32_t value);
  // The cell at a place Insert returned.
  Cell CellAt(uint32_t place) const;

  // Calls fn(uint32_t value) for each value listed in the cell.
  template <class Fn>
  void ForEachIn(Cell cell, Fn&& fn) const {
    uint32_t brick = FindBrick(BrickOf(cell));
    if (brick == kNone) return;
    ForEachInList(bricks_[brick].heads[LocalIndex(cell)], [&](uint32_t value) {
      fn(value);
      return true;
    });
  }

  // Calls fn(uint32_t value) for each listing in the cells [min, max] (inclusive), brick by brick,
  // until fn returns false; false when it was stopped. Bricks that do not exist cost one lookup
  // for all their cells. Adds the number of cells looked at inside existing bricks to `cellsSeen`.
  template <class Fn>
  bool ForEachInBox(Cell min, Cell max, uint32_t& cellsSeen, Fn&& fn) const {
    return ForEachListingInBox(min, max, cellsSeen, [&](Cell, uint32_t value) { return fn(value); });
  }

  // ForEachInBox with the cell of each listing: fn(Cell cell, uint32_t value).
  template <class Fn>
  bool ForEachListingInBox(Cell min, Cell max, uint32_t& cellsSeen, Fn&& fn) const {
    Cell lowBrick = BrickOf(min);
    Cell highBrick = BrickOf(max);
    for (int32_t bx = lowBrick.x; bx <= highBrick.x; ++bx) {
      for (int32_t by = lowBrick.y; by <= highBrick.y; ++by) {
        for (int32_t bz = lowBrick.z; bz <= highBrick.z; ++bz) {
          uint32_t brick = FindBrick(Cell{bx, by, bz});
          if (brick == kNone) continue;
          const Brick& block = bricks_[brick];
          // The part of the box inside this brick.
          Cell from{std::max(min.x, bx << kBrickShift), std::max(min.y, by << kBrickShift),
                    std::max(min.z, bz << kBrickShift)};
          Cell to{std::min(max.x, (bx << kBrickShift) + kBrickMask), std::min(max.y, (by << kBrickShift) + kBrickMask),
                  std::min(max.z, (bz << kBrickShift) + kBrickMask)};
          for (int32_t x = from.x; x <= to.x; ++x) {
            for (int32_t y = from.y; y <= to.y; ++y) {
              for (int32_t z = from.z; z <= to.z; ++z) {
                ++cellsSeen;
                Cell cell{x, y, z};
                bool go = ForEachInList(block.heads[LocalIndex(cell)], [&](uint32_t value) { return fn(cell, value); });
                if (!go) return false;
              }
            }
          }
        }
      }
    }
    return true;
  }

  // Calls fn(Cell cell, uint32_t value) for every listing of the grid, brick by brick, until fn
  // returns false; false when it was stopped.
  template <class Fn>
  bool ForEachListing(Fn&& fn) const {
    for (const Brick& block : bricks_) {
      if (block.usedCells == 0) continue;  // a free brick
      for (uint32_t local = 0; local < kBrickCells; ++local) {
        uint32_t head = block.heads[local];
        if (head == kNone) continue;
        Cell cell = CellOf(block.brick, local);
        if (!ForEachInList(head, [&](uint32_t value) { return fn(cell, value); })) return false;
      }
    }
    return true;
  }

  size_t CellCount() const { return cells_; }
  size_t ListingCount() const { return listings_; }
  size_t BrickCount() const { return usedSlots_; }
  void Clear();

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // A head with this bit holds the cell's one value; one without it is the first node of a list.
  static constexpr uint32_t kSingle = 0x80000000u;
  static constexpr int kBrickShift = 2;  // 4 cells a side
  static constexpr int kBrickCells = 1 << (3 * kBrickShift);
  static constexpr int32_t kBrickMask = (1 << kBrickShift) - 1;
  // Places are brick * kBrickCells + cell within the brick.
  static constexpr uint32_t kMaxBricks = 0xFFFFFFFFu / kBrickCells;

  struct Slot {
    Cell brick;
    uint32_t index = kNone;  // into bricks_; kNone: the slot is free
  };
  struct Brick {
    std::array<uint32_t, kBrickCells> heads;
    uint32_t usedCells;
    Cell brick;  // its coordinates, for CellAt
  };
  struct Node {
    uint32_t value;
    uint32_t next;
  };

  // Arithmetic shifts: floor division, so negative cells fall in the right brick.
  static Cell BrickOf(Cell cell) { return Cell{cell.x >> kBrickShift, cell.y >> kBrickShift, cell.z >> kBrickShift}; }
  static uint32_t LocalIndex(Cell cell) {
    return static_cast<uint32_t>((cell.x & kBrickMask) | (cell.y & kBrickMask) << kBrickShift |
                                 (cell.z & kBrickMask) << (2 * kBrickShift));
  }
  // The inverse of BrickOf and LocalIndex: brick * 4 fits in int32 for every brick.
  static Cell CellOf(Cell brick, uint32_t local) {
    auto at = [&](int32_t brickAt, int shift) {
      return (brickAt << kBrickShift) | static_cast<int32_t>((local >> shift) & static_cast<uint32_t>(kBrickMask));
    };
    return Cell{at(brick.x, 0), at(brick.y, kBrickShift), at(brick.z, 2 * kBrickShift)};
  }

  // Calls fn(value) -> bool for each value of the list that starts at `head`, until it returns
  // false; false when it was stopped.
  template <class Fn>
  bool ForEachInList(uint32_t head, Fn&& fn) const {
    if (head == kNone) return true;
    if ((head & kSingle) != 0) return fn(head & ~kSingle);
    for (uint32_t node = head; node != kNone; node = nodes_[node].next) {
      if (!fn(nodes_[node].value)) return false;
    }
    return true;
  }

  size_t Home(Cell brick) const;
  // kNone when absent. Remembers the last answer; asking again costs a compare, here in the header.
  uint32_t FindBrick(Cell brick) const {
    if (lastValid_ && lastBrick_ == brick) return lastIndex_;
    return LookUpBrick(brick);
  }
  uint32_t LookUpBrick(Cell brick) const;  // FindBrick through the table
  size_t FindSlot(Cell brick) const;       // slots_.size() when absent
  uint32_t AddBrick(Cell brick);
  void RemoveBrick(Cell brick);
  void Grow();
  uint32_t NewNode(uint32_t value, uint32_t next);
  void FreeNode(uint32_t node);

  std::vector<Slot> slots_;  // size is zero or a power of two
  // The last brick asked for and the answer (kNone: absent): a walk asks for the same brick
  // several times in a row, present or not.
  mutable Cell lastBrick_{};
  mutable uint32_t lastIndex_ = kNone;
  mutable bool lastValid_ = false;
  // Pages of 256 bricks (70 KB): a doubling vector of 272-byte bricks would hold up to twice what
  // the terrain uses.
  PagedVector<Brick, 8> bricks_;
  std::vector<uint32_t> freeBricks_;
  std::vector<Node> nodes_;  // only for cells with two listings or more
  uint32_t freeNodes_ = kNone;
  size_t usedSlots_ = 0;
  size_t cells_ = 0;
  size_t listings_ = 0;
};

}  // namespace vox
