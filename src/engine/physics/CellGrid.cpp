/*
 * Insert and Erase find a cell's brick through the hash table, then edit that cell's head or node
 * list and keep the counts in step. A brick is added with its first listing and leaves the table
 * with its last. Emptied blocks and nodes go onto free lists for reuse, and those in use keep
 * their index. Whatever adds or removes bricks must also drop the one-entry lookup cache.
 */
#include "engine/physics/CellGrid.h"

#include <stdexcept>
#include <utility>

namespace vox {

// Going through uint32_t keeps a negative coordinate from sign-extending into the high half. The
// final mask needs a table size that is a nonzero power of two.
size_t CellGrid::Home(Cell brick) const {
  uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(brick.x)) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(brick.y)) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(brick.z)) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<size_t>(h) & (slots_.size() - 1);
}

// The probe needs no counter because at least half the slots are free. The early return covers a
// table of size zero, whose mask would wrap.
size_t CellGrid::FindSlot(Cell brick) const {
  if (usedSlots_ == 0) return slots_.size();
  size_t mask = slots_.size() - 1;
  for (size_t slot = Home(brick);; slot = (slot + 1) & mask) {
    if (slots_[slot].index == kNone) return slots_.size();
    if (slots_[slot].brick == brick) return slot;
  }
}

uint32_t CellGrid::LookUpBrick(Cell brick) const {
  size_t slot = FindSlot(brick);
  lastBrick_ = brick;
  // A miss is remembered too, so AddBrick must drop the cache or the new brick would stay hidden.
  lastIndex_ = slot == slots_.size() ? kNone : slots_[slot].index;
  lastValid_ = true;
  return lastIndex_;
}

void CellGrid::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  size_t mask = slots_.size() - 1;
  for (const Slot& entry : old) {
    if (entry.index == kNone) continue;
    size_t slot = Home(entry.brick);
    while (slots_[slot].index != kNone) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

uint32_t CellGrid::AddBrick(Cell brick) {
  lastValid_ = false;
  // With 64 slots the 32nd brick still fits, as 64 > 64 is false; the 33rd doubles the table to
  // 128.
  if ((usedSlots_ + 1) * 2 > slots_.size()) Grow();  // load factor at most one half
  uint32_t index;
  if (!freeBricks_.empty()) {
    index = freeBricks_.back();
    freeBricks_.pop_back();
  } else {
    if (bricks_.size() >= kMaxBricks) throw std::length_error("CellGrid: too many bricks");
    index = static_cast<uint32_t>(bricks_.size());
    bricks_.emplace_back();
  }
  Brick& block = bricks_[index];
  block.heads.fill(kNone);
  block.usedCells = 0;
  block.brick = brick;
  size_t mask = slots_.size() - 1;
  size_t slot = Home(brick);
  while (slots_[slot].index != kNone) slot = (slot + 1) & mask;
  slots_[slot] = Slot{brick, index};
  ++usedSlots_;
  return index;
}

// Backward-shift deletion: later slots of the same probe run move up into the hole, so lookups
// never need tombstones.
void CellGrid::RemoveBrick(Cell brick) {
  lastValid_ = false;
  size_t hole = FindSlot(brick);
  freeBricks_.push_back(slots_[hole].index);
  size_t mask = slots_.size() - 1;
  slots_[hole].index = kNone;
  for (size_t next = (hole + 1) & mask; slots_[next].index != kNone; next = (next + 1) & mask) {
    // With the hole at 5 and an entry at 7, a home of 6 stays, since its probe never crosses the
    // hole. A home of 5 moves, or its probe would stop at the hole.
    size_t home = Home(slots_[next].brick);
    // The entry may move into the hole unless its home lies cyclically within (hole, next].
    bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[next];
    slots_[next].index = kNone;
    hole = next;
  }
  --usedSlots_;
}

uint32_t CellGrid::NewNode(uint32_t value, uint32_t next) {
  uint32_t node;
  if (freeNodes_ != kNone) {
    node = freeNodes_;
    freeNodes_ = nodes_[node].next;
  } else {
    node = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[node] = Node{value, next};
  return node;
}

void CellGrid::FreeNode(uint32_t node) {
  nodes_[node] = Node{0, freeNodes_};
  freeNodes_ = node;
}

uint32_t CellGrid::Insert(Cell cell, uint32_t value) {
  // kValueLimit combined with the kSingle bit would equal kNone and read as an empty cell.
  if (value >= kValueLimit) throw std::length_error("CellGrid: value out of range");
  // Node indices must stay clear of the kSingle bit; a cell's second listing takes two nodes.
  if (freeNodes_ == kNone && nodes_.size() >= kSingle - 2) throw std::length_error("CellGrid: too many listings");
  Cell brickCell = BrickOf(cell);
  uint32_t brick = FindBrick(brickCell);
  if (brick == kNone) brick = AddBrick(brickCell);
  uint32_t local = LocalIndex(cell);
  uint32_t& head = bricks_[brick].heads[local];
  if (head == kNone) {
    ++bricks_[brick].usedCells;
    ++cells_;
    head = kSingle | value;
  } else {
    // The lone value becomes the tail node before the new one goes in front.
    if ((head & kSingle) != 0) head = NewNode(head & ~kSingle, kNone);
    head = NewNode(value, head);
  }
  ++listings_;
  return brick * kBrickCells + local;
}

bool CellGrid::Erase(Cell cell, uint32_t value) {
  Cell brickCell = BrickOf(cell);
  uint32_t brick = FindBrick(brickCell);
  if (brick == kNone) return false;
  uint32_t& head = bricks_[brick].heads[LocalIndex(cell)];
  if (head == kNone) return false;
  if ((head & kSingle) != 0) {
    if ((head & ~kSingle) != value) return false;
    head = kNone;
  } else {
    // link addresses the field that leads to the node, so first and later nodes unlink alike.
    uint32_t* link = &head;
    while (*link != kNone && nodes_[*link].value != value) link = &nodes_[*link].next;
    if (*link == kNone) return false;
    uint32_t node = *link;
    *link = nodes_[node].next;
    FreeNode(node);
    // One listing left: back into the head.
    if (nodes_[head].next == kNone) {
      // Node lists hold at least two entries, so head is still a node after the unlink.
      uint32_t last = head;
      head = kSingle | nodes_[last].value;
      FreeNode(last);
    }
  }
  --listings_;
  if (head == kNone) {
    --cells_;
    if (--bricks_[brick].usedCells == 0) RemoveBrick(brickCell);
  }
  return true;
}

// Place 155 is brick index 2, local 27: x 3, y 2, z 1 within that brick.
Cell CellGrid::CellAt(uint32_t place) const { return CellOf(bricks_[place / kBrickCells].brick, place % kBrickCells); }

void CellGrid::Clear() {
  lastValid_ = false;
  slots_.clear();
  bricks_.clear();
  freeBricks_.clear();
  nodes_.clear();
  freeNodes_ = kNone;
  usedSlots_ = 0;
  cells_ = 0;
  listings_ = 0;
}

}  // namespace vox
