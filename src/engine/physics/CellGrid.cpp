#include "engine/physics/CellGrid.h"

#include <stdexcept>
#include <utility>

namespace vox {

size_t CellGrid::Home(Cell cell) const {
  uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(cell.y)) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(cell.z)) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<size_t>(h) & (slots_.size() - 1);
}

size_t CellGrid::FindSlot(Cell cell) const {
  if (usedSlots_ == 0) return kNoSlot;
  size_t mask = slots_.size() - 1;
  for (size_t slot = Home(cell);; slot = (slot + 1) & mask) {
    if (slots_[slot].head == kNone) return kNoSlot;
    if (slots_[slot].cell == cell) return slot;
  }
}

void CellGrid::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  size_t mask = slots_.size() - 1;
  for (const Slot& entry : old) {
    if (entry.head == kNone) continue;
    size_t slot = Home(entry.cell);
    while (slots_[slot].head != kNone) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

void CellGrid::Insert(Cell cell, Collider* collider) {
  if (nodes_.size() >= kNone - 1 && freeNodes_ == kNone) throw std::length_error("CellGrid: too many listings");
  uint32_t node;
  if (freeNodes_ != kNone) {
    node = freeNodes_;
    freeNodes_ = nodes_[node].next;
  } else {
    node = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(Node{});
  }
  size_t slot = FindSlot(cell);
  if (slot == kNoSlot) {
    if ((usedSlots_ + 1) * 2 > slots_.size()) Grow();  // load factor at most one half
    size_t mask = slots_.size() - 1;
    slot = Home(cell);
    while (slots_[slot].head != kNone) slot = (slot + 1) & mask;
    slots_[slot].cell = cell;
    ++usedSlots_;
  }
  nodes_[node] = Node{collider, slots_[slot].head};
  slots_[slot].head = node;
  ++listings_;
}

bool CellGrid::Erase(Cell cell, Collider* collider) {
  size_t slot = FindSlot(cell);
  if (slot == kNoSlot) return false;
  uint32_t* link = &slots_[slot].head;
  while (*link != kNone && nodes_[*link].collider != collider) link = &nodes_[*link].next;
  if (*link == kNone) return false;
  uint32_t node = *link;
  *link = nodes_[node].next;
  nodes_[node] = Node{nullptr, freeNodes_};
  freeNodes_ = node;
  --listings_;
  if (slots_[slot].head == kNone) FreeSlot(slot);
  return true;
}

// Backward-shift deletion: later slots of the same probe run move up into the hole, so lookups
// never need tombstones.
void CellGrid::FreeSlot(size_t hole) {
  size_t mask = slots_.size() - 1;
  slots_[hole].head = kNone;
  for (size_t next = (hole + 1) & mask; slots_[next].head != kNone; next = (next + 1) & mask) {
    size_t home = Home(slots_[next].cell);
    // The entry may fill the hole when its home is not cyclically within (hole, next].
    bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[next];
    slots_[next].head = kNone;
    hole = next;
  }
  --usedSlots_;
}

void CellGrid::Clear() {
  slots_.clear();
  nodes_.clear();
  freeNodes_ = kNone;
  usedSlots_ = 0;
  listings_ = 0;
}

}  // namespace vox
