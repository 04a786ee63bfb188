/*
 * Stores connection pointers behind a single word: null when empty, the pointer itself for one
 * observer, and a heap block's address with the lowest bit set for two or more. Adding and erasing
 * switch between these forms, and the readers choose by that bit.
 */
#include "engine/net/ObserverSet.h"

#include <algorithm>
#include <memory>
#include <new>

namespace vox {

// The heap form: a header and the pointers right after it, in one allocation.
struct ObserverSet::Block {
  uint32_t size;
  uint32_t capacity;
  NetConnection** Items() { return reinterpret_cast<NetConnection**>(this + 1); }
};
ObserverSet::Block* ObserverSet::AsBlock() const {
  // Clears the tag bit, which block alignment leaves zero in the real address.
  return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(word_) & ~uintptr_t{1});
}

ObserverSet::Block* ObserverSet::NewBlock(uint32_t capacity) {
  static_assert(sizeof(Block) % alignof(NetConnection*) == 0, "the pointers follow the header aligned");
  void* memory = ::operator new(sizeof(Block) + capacity * sizeof(NetConnection*));
  Block* block = new (memory) Block{0, capacity};
  std::uninitialized_value_construct_n(block->Items(), capacity);
  return block;
}

size_t ObserverSet::size() const {
  if (word_ == nullptr) return 0;
  return IsBlock() ? AsBlock()->size : 1;
}

NetConnection* const* ObserverSet::begin() const {
  // The one observer is the word itself; an empty set's range is empty from the same address.
  return IsBlock() ? AsBlock()->Items() : &word_;
}

bool ObserverSet::contains(const NetConnection* connection) const {
  return std::find(begin(), end(), connection) != end();
}

// Does not look for duplicates: uniqueness is up to the caller, as erase removes only the first
// match. Growing replaces the block, so earlier iterators become invalid.
void ObserverSet::push_back(NetConnection* connection) {
  if (word_ == nullptr) {
    word_ = connection;
    return;
  }
  if (!IsBlock()) {
    Block* block = NewBlock(2);
    block->Items()[0] = word_;
    block->Items()[1] = connection;
    block->size = 2;
    word_ = reinterpret_cast<NetConnection*>(reinterpret_cast<uintptr_t>(block) | 1u);
    return;
  }
  Block* block = AsBlock();
  // Capacity doubles from 2: the third observer moves the pointers into a block of 4, the fifth
  // into one of 8.
  if (block->size == block->capacity) {
    Block* grown = NewBlock(block->capacity * 2);
    std::copy_n(block->Items(), block->size, grown->Items());
    grown->size = block->size;
    ::operator delete(block);
    block = grown;
    word_ = reinterpret_cast<NetConnection*>(reinterpret_cast<uintptr_t>(block) | 1u);
  }
  block->Items()[block->size++] = connection;
}

bool ObserverSet::erase(const NetConnection* connection) {
  if (!IsBlock()) {
    if (word_ == nullptr || word_ != connection) return false;
    word_ = nullptr;
    return true;
  }
  Block* block = AsBlock();
  NetConnection** items = block->Items();
  NetConnection** last = items + block->size;
  NetConnection** found = std::find(items, last, connection);
  if (found == last) return false;
  // Closes the gap and keeps the order: erasing B from A, B, C leaves A, C.
  std::copy(found + 1, last, found);
  --block->size;
  // A block never stays with fewer than two entries, so the last survivor is read out before its
  // block is freed.
  if (block->size == 1) {
    // Back to the form without a block.
    NetConnection* remaining = items[0];
    ::operator delete(block);
    word_ = remaining;
  }
  return true;
}

void ObserverSet::clear() {
  if (IsBlock()) ::operator delete(AsBlock());
  word_ = nullptr;
}

}  // namespace vox
