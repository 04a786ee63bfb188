#pragma once
// The network identity of a scene object: its net id, the template it is spawned from (the
// object's asset id), the connection that owns it, and on the server the set of connections that
// observe it. The networked components of the object are its NetworkBehaviours, in component
// order; that order is the order of their state on the wire.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceNumber.h"
#include "engine/net/NetConnection.h"
#include "engine/net/ObserverSet.h"

namespace vox {

class NetworkBehaviour;
struct RemoteMethod;
class NetworkInterest;
class ServerReplication;
class ClientReplication;

class NetworkIdentity : public Component {
 public:
  NetworkIdentity() = default;
  ~NetworkIdentity() override;

  // The small fields come first and together, so that they fill the room the base leaves after
  // its own flags and a voxel's identity, one of tens of thousands, has no padding between them;
  // the flags and the numbers of the replications share one 32-bit unit.
 private:
  // The interest component's place in the object's component list plus one; 0 for none.
  mutable uint8_t interestSlot_ = 0;

 public:
  uint32_t netId = 0;
  // Server bookkeeping: when the next periodic observer rebuild is due, on the rebuild schedule's
  // clock (RebuildSchedule::Tick), while rebuildScheduled; the schedule's entry for this object is
  // the one with exactly this tick.
  uint32_t nextRebuildTick = 0;

  bool isServer : 1 = false;       // spawned by this process's server
  bool isClient : 1 = false;       // known to this process's client (a copy, or shared on a host)
  bool isLocalPlayer : 1 = false;  // the player object of this process's own client
  // Server bookkeeping: whether the object is in the dirty list, and whether a periodic rebuild
  // is scheduled (nextRebuildTick).
  bool dirtyQueued : 1 = false;
  bool rebuildScheduled : 1 = false;

 private:
  // Whether Behaviours() and Interest() have looked, and whether it found two or more behaviours.
  mutable bool behavioursKnown_ : 1 = false;
  mutable bool interestKnown_ : 1 = false;
  mutable bool manyBehaviours_ : 1 = false;
  // The replications the object is spawned on and known to, by their InstanceNumber (0: none).
  uint32_t serverNumber_ : InstanceNumber<ServerReplication>::kBits = 0;
  uint32_t clientNumber_ : InstanceNumber<ClientReplication>::kBits = 0;

 public:
  NetConnection* connectionToClient = nullptr;  // server: the owner, or nullptr
  ObserverSet observers;                        // server: who receives this object

  // Server: the replication that spawned the object, nullptr when not spawned.
  ServerReplication* Server() const { return InstanceNumber<ServerReplication>::Find(serverNumber_); }
  void SetServer(ServerReplication* server);
  // Client: the replication that knows the object, nullptr when none does.
  ClientReplication* Client() const { return InstanceNumber<ClientReplication>::Find(clientNumber_); }
  void SetClient(ClientReplication* client);

  uint32_t AssetId() const;
  // The object's interest component, or nullptr (fixed at the first call, like Behaviours: the
  // server asks for it at every observer rebuild). It is looked for among the first 255
  // components, and remembered by its place in the list (components are only ever appended).
  NetworkInterest* Interest() const;
  // The networked components, in component order (fixed at the first call, after the template
  // built the object).
  std::span<NetworkBehaviour* const> Behaviours() const;
  bool IsObservedBy(const NetConnection* connection) const;
  // The component that has the remote method of this id, and the method; nullptr when none has.
  NetworkBehaviour* FindMethod(uint32_t methodId, const RemoteMethod** method) const;

 protected:
  void OnDestroy() override;

 private:
  // Most networked objects (every voxel) have one behaviour: it is kept in place, and a list,
  // which costs an allocation, is made only for two or more (manyBehaviours_). One pointer's room
  // either way.
  union BehaviourList {
    NetworkBehaviour* one;
    std::vector<NetworkBehaviour*>* many;
  };
  mutable BehaviourList behaviours_{nullptr};
};

}  // namespace vox
