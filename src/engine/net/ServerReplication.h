#pragma once
// The server half of replication: spawned objects by net id, their observer sets, player objects
// per connection, commands from clients, and the per-frame send of dirty state (batched per
// connection and channel by the connections themselves).
//
// A host's own client shares the server's objects: the local connection is an observer like any
// other, but nothing is serialized for it; the local client is told of the objects directly, and
// remote calls addressed to it run in place.
//
// Periodic observer rebuilds come from a time-ordered schedule of (due time, net id)
// (RebuildSchedule), so a frame costs in proportion to the rebuilds due, not to the objects
// spawned. An object is rebuilt at its
// spawn and then every visUpdateInterval of its interest component; the first periodic rebuild
// falls somewhere in the first interval (RebuildPhase), so objects spawned in one frame spread
// over the frames of an interval instead of all coming due together forever. Objects without an
// interest component are seen by every ready connection and are never scheduled. Entries of
// destroyed objects, and entries that a direct RebuildObservers call replaced, are skipped when
// they come up.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/FlatIndex.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
#include "engine/net/RebuildSchedule.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/SyncList.h"

namespace vox {

class Scene;
class GameObject;
class NetworkIdentity;
class NetworkServer;
class ClientReplication;

class ServerReplication {
 public:
  ServerReplication(Scene& scene, NetworkServer& server);
  ~ServerReplication();

  // Spawns an object that carries a NetworkIdentity on the network (owner may be nullptr).
  // Returns its net id; 0 when the object has no identity, or when one of its behaviours destroyed
  // it as it started (it is then sent to nobody).
  uint32_t Spawn(GameObject& object, NetConnection* owner = nullptr);
  // Destroys an object on the network: on the server and on every client that observes it.
  void Destroy(GameObject& object);
  // Makes the object the connection's player object and spawns it, owned by that connection. False
  // when it has no identity (logged), when it destroyed itself as it started, or when the owner,
  // ready and among its observers, could not be sent its spawn (a state too big for one frame,
  // logged by the send): the object is then destroyed on the network, so it is nobody's player.
  bool AddPlayerForConnection(NetConnection& connection, GameObject& player);
  std::vector<GameObject*> PlayerObjects(const NetConnection& connection) const;
  // Connections that hold at least one player object.
  size_t PlayerConnectionCount() const { return players_.size(); }
  // Every connection's player objects, without walking the other spawned objects.
  template <class Visit>
  void ForEachPlayerObject(Visit&& visit) const {
    for (const auto& [connection, identities] : players_) {
      for (NetworkIdentity* identity : identities) visit(*identity);
    }
  }

  // A connection said it is ready: it starts observing what may be observed at once.
  void SetReady(NetConnection& connection);
  // A connection is gone: its player objects are destroyed, and it leaves every observer set.
  void OnConnectionLost(NetConnection& connection);
  // Server stop: every spawned object is destroyed.
  void Reset();

  // Per frame: rebuild the observer sets that are due, then send dirty state.
  void Update(double now);
  // Rebuilds now (scene time) and schedules the next periodic rebuild one interval later.
  void RebuildObservers(NetworkIdentity& identity, bool initial);

  NetworkIdentity* Find(uint32_t netId) const;
  // Spawned objects by net id, in no particular order. A flat index keyed by each identity's own
  // net id: a server holds tens of thousands (every voxel), and a slot of one pointer is all an
  // object costs there. Nothing may be spawned or destroyed while it is iterated.
  struct NetIdOf {
    uint32_t operator()(const NetworkIdentity& identity) const;
  };
  using SpawnedMap = FlatIndex<NetworkIdentity, NetIdOf, std::hash<uint32_t>>;
  const SpawnedMap& Spawned() const { return spawned_; }

  // Work done so far, for tests and measurements: observer rebuilds run (at spawn too), and
  // entries taken off the rebuild schedule (skipped ones too).
  struct WorkCounters {
    uint64_t rebuilds = 0;
    uint64_t queueEntriesTaken = 0;
  };
  const WorkCounters& Work() const { return work_; }
  // Where in its first interval an object's first periodic rebuild falls, in [0, 1).
  static double RebuildPhase(uint32_t netId);

  // The host's own client, when there is one.
  void SetLocalClient(ClientReplication* client, NetConnection* localConnection);

  // Called by identities and behaviours.
  void MarkDirty(NetworkIdentity& identity);
  void SendListChange(NetworkIdentity& identity, SyncListBase& list, ListOp op, uint32_t index);
  void SendRpc(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  void SendTargetRpc(NetworkIdentity& identity, NetConnection& target, const RemoteMethod& method,
                     const NetWriter& arguments);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  // Runs a command as the server would after receiving it from `sender`.
  void RunCommand(NetConnection& sender, NetworkIdentity& identity, const RemoteMethod& method,
                  NetReader& arguments);

  // The spawn message of an object for one connection, written relative to `context`, which moves
  // on to this spawn (ShowTo passes a copy of the connection's and keeps it once the spawn is
  // queued; measurements pass their own). False (logged) when the state cannot be written.
  bool WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection,
                  SpawnContext& context) const;

 private:
  void ShowTo(NetworkIdentity& identity, NetConnection& connection);
  void HideFrom(NetworkIdentity& identity, NetConnection& connection);
  void OnCommand(NetConnection& connection, NetReader& reader);
  // A call addressed to the host's own client runs on the shared object at once.
  void RunLocally(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  bool IsLocal(const NetConnection* connection) const { return connection != nullptr && connection == localConnection_; }
  void Rebuild(NetworkIdentity& identity, bool initial);
  void Schedule(NetworkIdentity& identity, double due);

  Scene& scene_;
  NetworkServer& server_;
  SpawnedMap spawned_;
  // Net ids, each at most once (NetworkIdentity::dirtyQueued); a destroyed object's id finds
  // nothing and is dropped.
  std::vector<uint32_t> dirty_;
  RebuildSchedule rebuilds_;
  WorkCounters work_;
  std::unordered_map<const NetConnection*, std::vector<NetworkIdentity*>> players_;
  uint32_t nextNetId_ = 1;
  ClientReplication* localClient_ = nullptr;
  NetConnection* localConnection_ = nullptr;
};

}  // namespace vox
