#pragma once
// The server's spawned objects by net id, and the net ids it hands out. A net id is never handed
// out twice in a server's life (not even after Clear), so a late message for a destroyed object
// finds nothing rather than a newer one.
//
// A flat index keyed by each identity's own net id: a server holds tens of thousands (every
// voxel), and a slot of one pointer is all an object costs here. Nothing may be spawned or
// destroyed while it is iterated; no caller relies on its order.
#include <cstdint>
#include <functional>

#include "engine/core/FlatIndex.h"
#include "engine/net/NetworkIdentity.h"

namespace vox {

class SpawnedObjects {
 public:
  struct NetIdOf {
    const uint32_t& operator()(const NetworkIdentity& identity) const { return identity.netId; }
  };
  using Index = FlatIndex<NetworkIdentity, NetIdOf, std::hash<uint32_t>>;

  // The net id for the next object spawned.
  uint32_t TakeNetId() { return nextNetId_++; }
  // Adds an identity under the net id it already carries.
  void Add(NetworkIdentity& identity) { index_.insert(identity); }
  // False when no object of that net id was spawned.
  bool Remove(uint32_t netId) { return index_.erase(netId); }
  // Forgets every object; net ids go on from where they were.
  void Clear() { index_.clear(); }

  // nullptr when no object of that net id is spawned.
  NetworkIdentity* Find(uint32_t netId) const { return index_.find(netId); }
  // A lookup that is known ahead asks first for the index slot of its net id, then (once that is
  // at hand) for the object in it, so that many lookups' cache misses overlap
  // (FlatIndex::PrefetchSlotOf).
  void PrefetchSlot(uint32_t netId) const { index_.PrefetchSlotOf(netId); }
  void PrefetchObject(uint32_t netId) const { index_.PrefetchEntryOf(netId); }
  const Index& All() const { return index_; }

 private:
  Index index_;
  uint32_t nextNetId_ = 1;
};

}  // namespace vox
