#pragma once
// The server half of replication, and the one place the rest of the program goes to for it. It
// spawns and destroys objects on the network and keeps each connection's player objects; the
// work itself is split by job among the parts it owns and wires together:
//   SpawnedObjects     spawned objects by net id, and the net ids handed out
//   ObserverTracker    observer sets, their rebuild schedule, spawns to joiners, destroys to leavers
//   StateSync          the dirty queue, its per-frame send, list changes
//   ServerRemoteCalls  calls out to observers and targets, commands in from owners
//   ConnectionPlayers  the player objects of each connection
//   LocalClientLink    the host's own client, which shares the server's objects
#include <cstdint>
#include <vector>

#include "engine/core/InstanceNumber.h"
#include "engine/net/ConnectionPlayers.h"
#include "engine/net/LocalClientLink.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
#include "engine/net/ObserverTracker.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/ServerRemoteCalls.h"
#include "engine/net/SpawnedObjects.h"
#include "engine/net/StateSync.h"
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
  ServerReplication(const ServerReplication&) = delete;
  ServerReplication& operator=(const ServerReplication&) = delete;
  // Its number among the process's live ServerReplications: what an identity keeps of it.
  uint32_t Number() const { return number_.value(); }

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
  std::vector<GameObject*> PlayerObjects(const NetConnection& connection) const { return players_.ObjectsOf(connection); }
  // Connections that hold at least one player object.
  size_t PlayerConnectionCount() const { return players_.ConnectionCount(); }
  // Every connection's player objects, without walking the other spawned objects.
  template <class Visit>
  void ForEachPlayerObject(Visit&& visit) const {
    players_.ForEach(visit);
  }

  // A connection said it is ready: it starts observing what may be observed at once.
  void SetReady(NetConnection& connection) { observers_.SetReady(connection); }
  // A connection is gone: its player objects are destroyed, and it leaves every observer set.
  void OnConnectionLost(NetConnection& connection);
  // Server stop: every spawned object is destroyed.
  void Reset();

  // Per frame: rebuild the observer sets that are due, then send dirty state.
  void Update(double now);
  // Rebuilds now (scene time) and schedules the next periodic rebuild one interval later.
  void RebuildObservers(NetworkIdentity& identity, bool initial);

  NetworkIdentity* Find(uint32_t netId) const { return spawned_.Find(netId); }
  // Spawned objects by net id, in no particular order (SpawnedObjects).
  using SpawnedMap = SpawnedObjects::Index;
  const SpawnedMap& Spawned() const { return spawned_.All(); }

  using WorkCounters = ObserverTracker::WorkCounters;
  const WorkCounters& Work() const { return observers_.Work(); }
  static double RebuildPhase(uint32_t netId) { return ObserverTracker::RebuildPhase(netId); }

  // The host's own client, when there is one.
  void SetLocalClient(ClientReplication* client, NetConnection* localConnection);

  // Called by identities and behaviours.
  void MarkDirty(NetworkIdentity& identity) { state_.MarkDirty(identity); }
  void SendListChange(NetworkIdentity& identity, SyncListBase& list, ListOp op, uint32_t index) {
    state_.SendListChange(identity, list, op, index);
  }
  void SendRpc(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
    calls_.SendRpc(identity, method, arguments);
  }
  void SendTargetRpc(NetworkIdentity& identity, NetConnection& target, const RemoteMethod& method,
                     const NetWriter& arguments) {
    calls_.SendTargetRpc(identity, target, method, arguments);
  }
  void OnIdentityDestroyed(NetworkIdentity& identity);
  // Runs a command as the server would after receiving it from `sender`.
  void RunCommand(NetConnection& sender, NetworkIdentity& identity, const RemoteMethod& method,
                  NetReader& arguments) {
    calls_.RunCommand(sender, identity, method, arguments);
  }

  // The spawn message of an object for one connection (ObserverTracker::WriteSpawn).
  bool WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection,
                  SpawnContext& context) const {
    return observers_.WriteSpawn(payload, identity, connection, context);
  }

 private:
  InstanceNumber<ServerReplication> number_{this};
  Scene& scene_;
  // The parts hold references to spawned_ and local_, so these two come first.
  SpawnedObjects spawned_;
  LocalClientLink local_;
  ObserverTracker observers_;
  StateSync state_;
  ServerRemoteCalls calls_;
  ConnectionPlayers players_;
};

}  // namespace vox
