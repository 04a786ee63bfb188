#pragma once
// The network identity of a scene object: its net id, the template it is spawned from (the
// object's asset id), the connection that owns it, and on the server the set of connections that
// observe it. The networked components of the object are its NetworkBehaviours, in component
// order; that order is the order of their state on the wire.
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/Component.h"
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

  // The flags are kept together (and next to the base's), so that a voxel's identity, one of
  // tens of thousands, takes no padding between them.
  uint32_t netId = 0;
  bool isServer = false;       // spawned by this process's server
  bool isClient = false;       // known to this process's client (a copy, or shared on a host)
  bool isLocalPlayer = false;  // the player object of this process's own client
  // Server bookkeeping: whether the object is in the dirty list, and (below) when the next
  // periodic observer rebuild is due (the schedule's entry for this object is the one with
  // exactly this time).
  bool dirtyQueued = false;

 private:
  // Whether Behaviours() and Interest() have looked; declared here, with the other flags.
  mutable bool behavioursKnown_ = false;
  mutable bool interestKnown_ = false;
  mutable uint16_t behaviourCount_ = 0;

 public:
  NetConnection* connectionToClient = nullptr;  // server: the owner, or nullptr
  ObserverSet observers;                        // server: who receives this object
  static constexpr double kNotScheduled = -std::numeric_limits<double>::infinity();  // matches no entry
  double nextRebuildTime = kNotScheduled;

  ServerReplication* server = nullptr;
  ClientReplication* client = nullptr;

  uint32_t AssetId() const;
  // The object's interest component, or nullptr (fixed at the first call, like Behaviours: the
  // server asks for it at every observer rebuild).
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
  mutable NetworkInterest* interest_ = nullptr;
  // Most networked objects (every voxel) have one behaviour: it is kept in place, and an array,
  // which costs an allocation, is made only for two or more. One pointer's room either way.
  union BehaviourList {
    NetworkBehaviour* one;
    NetworkBehaviour** many;
  };
  mutable BehaviourList behaviours_{nullptr};
};

}  // namespace vox
