#pragma once
// The connections that observe a spawned object, in the order they joined, each at most once
// (the server checks before it adds one).
//
// One pointer's room: an empty set is null, a single observer is kept in place, and only two or
// more take a heap block (a count, a capacity and the pointers). A server holds tens of thousands
// of voxels, each seen by nobody or by one to a few players, so most sets never allocate; a
// vector would cost three pointers in every object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vox {

class NetConnection;

class ObserverSet {
 public:
  ObserverSet() = default;
  ~ObserverSet() { clear(); }
  ObserverSet(const ObserverSet&) = delete;
  ObserverSet& operator=(const ObserverSet&) = delete;

  bool empty() const { return word_ == nullptr; }
  size_t size() const;
  // The observers in the order they joined; valid until the set changes.
  NetConnection* const* begin() const;
  NetConnection* const* end() const { return begin() + size(); }
  // A copy to walk while the set may change under the walk (a hide or a call that drops a
  // connection).
  std::vector<NetConnection*> Snapshot() const { return {begin(), end()}; }

  bool contains(const NetConnection* connection) const;
  // Adds a connection at the end (the caller knows it is not in the set yet).
  void push_back(NetConnection* connection);
  // Takes a connection out, keeping the others' order; false when it was not in the set.
  bool erase(const NetConnection* connection);
  void clear();

 private:
  struct Block;
  bool IsBlock() const { return (reinterpret_cast<uintptr_t>(word_) & 1u) != 0; }
  Block* AsBlock() const;
  static Block* NewBlock(uint32_t capacity);

  // Null, the one observer itself, or a Block's address with the low bit set (connections and
  // blocks are pointer-aligned, so that bit is free).
  NetConnection* word_ = nullptr;
};

}  // namespace vox
