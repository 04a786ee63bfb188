/*
 * Sends changed object state and list edits to the connections that observe an object. State is
 * deferred: marking queues a net id, and the next send looks that id up again, groups the dirty
 * behaviours by channel and writes each group once for its remote observers. List changes skip the
 * queue and go out at once on the reliable channel.
 */
#include "engine/net/StateSync.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ReplicationMessages.h"

namespace vox {

StateSync::StateSync(const SpawnedObjects& spawned, const LocalClientLink& local) : spawned_(spawned), local_(local) {}

void StateSync::MarkDirty(NetworkIdentity& identity) {
  // Spawn also raises dirtyQueued while behaviours start, so marks made then are dropped here.
  if (identity.dirtyQueued || !identity.isServer) return;
  identity.dirtyQueued = true;
  dirty_.push_back(identity.netId);
}

void StateSync::SendDirty(double now) {
  // One update per object and channel, to every remote observer. The list is taken first: a
  // component's write may mark objects dirty again (they go out next frame).
  const SpawnedObjects& spawned = spawned_;
  std::vector<uint32_t> work;
  work.swap(dirty_);
  for (uint32_t netId : work) {
    NetworkIdentity* identity = spawned.Find(netId);
    if (identity == nullptr) continue;  // destroyed since it was marked
    // Lowered before anything is written, or a mark made during OnSerialize and the requeue below
    // would both return early.
    identity->dirtyQueued = false;
    const auto& behaviours = identity->Behaviours();
    bool pending = false;
    for (uint8_t channel = 0; channel < kChannelCount; ++channel) {
      StateUpdateMsg update;
      update.netId = identity->netId;
      NetWriter state;
      for (size_t i = 0; i < behaviours.size() && i < 32; ++i) {
        NetworkBehaviour* behaviour = behaviours[i];
        if (behaviour->channel != channel || behaviour->DirtyBits() == 0) continue;
        // With an interval of 0.5 and a last send at 10.0, a pass at 10.25 leaves the dirty bits
        // set; one at 10.5 sends.
        if (now - behaviour->lastSendTime < behaviour->sendInterval) {
          pending = true;
          continue;
        }
        // Behaviours 0 and 2 give mask 5, their states following in that order; the loop's limit
        // of 32 keeps this shift defined.
        update.componentMask |= 1u << i;
        behaviour->OnSerialize(state, false);
        behaviour->ClearAllDirtyBits();
        behaviour->lastSendTime = now;
      }
      if (update.componentMask == 0) continue;
      update.payload = state.Bytes();
      NetWriter payload;
      update.Serialize(payload);
      if (state.Failed()) {
        spdlog::error("state of {} cannot be sent: {}", identity->Object().name, state.Error());
        continue;
      }
      const LocalClientLink local = local_;  // sending to a connection never changes it
      for (NetConnection* observer : identity->observers) {
        if (!local.IsLocal(observer)) observer->SendPayload(StateUpdateMsg::MsgId, payload, channel);
      }
    }
    // Goes into dirty_, not work, so this pass cannot meet the object again.
    if (pending) MarkDirty(*identity);
  }
}

void StateSync::SendListChange(NetworkIdentity& identity, SyncListBase& list, ListOp op, uint32_t index) {
  ListChangeMsg change;
  change.netId = identity.netId;
  change.key = list.ListId();
  NetWriter element;
  list.WriteChange(element, op, index);
  change.payload = element.Bytes();
  NetWriter payload;
  change.Serialize(payload);
  if (element.Failed()) {
    spdlog::error("list change of {} cannot be sent: {}", identity.Object().name, element.Error());
    return;
  }
  for (NetConnection* observer : identity.observers) {
    if (local_.IsLocal(observer)) {
      list.NotifyLocal(op, index);  // shared list: the host's client only hears of it
    } else {
      observer->SendPayload(ListChangeMsg::MsgId, payload, kChannelReliable);
    }
  }
}

}  // namespace vox
