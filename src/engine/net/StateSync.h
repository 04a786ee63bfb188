#pragma once
// Changed state of spawned objects, sent to their remote observers: the dirty queue and its
// per-frame send (one state update per object and channel, batched per connection and channel by
// the connections themselves), and list changes, sent as they happen. The host's own connection
// is sent nothing: it shares the server's objects, and a list change only notifies it.
#include <cstdint>
#include <vector>

#include "engine/net/LocalClientLink.h"
#include "engine/net/SpawnedObjects.h"
#include "engine/net/SyncList.h"

namespace vox {

class StateSync {
 public:
  StateSync(const SpawnedObjects& spawned, const LocalClientLink& local);

  // Queues a spawned object's state for the next send; at most once until it is sent.
  void MarkDirty(NetworkIdentity& identity);
  // A destroyed object: its net id in the queue now finds nothing and is dropped.
  void Forget(NetworkIdentity& identity) { identity.dirtyQueued = false; }
  // Per frame: sends the queued state whose send interval has passed; the rest waits in the queue.
  void SendDirty(double now);
  // Sends one change of a replicated list to the object's observers at once.
  void SendListChange(NetworkIdentity& identity, SyncListBase& list, ListOp op, uint32_t index);
  // Server stop: the queue is emptied.
  void Clear() { dirty_.clear(); }

 private:
  const SpawnedObjects& spawned_;
  const LocalClientLink& local_;
  // Net ids, each at most once (NetworkIdentity::dirtyQueued); a destroyed object's id finds
  // nothing and is dropped.
  std::vector<uint32_t> dirty_;
};

}  // namespace vox
