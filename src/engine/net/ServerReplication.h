#pragma once
// The server half of replication: spawned objects by net id, their observer sets, player objects
// per connection, commands from clients, and the per-frame send of dirty state (batched per
// connection and channel by the connections themselves).
//
// A host's own client shares the server's objects: the local connection is an observer like any
// other, but nothing is serialized for it; the local client is told of the objects directly, and
// remote calls addressed to it run in place.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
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
  // Returns its net id, 0 when the object has no identity.
  uint32_t Spawn(GameObject& object, NetConnection* owner = nullptr);
  // Destroys an object on the network: on the server and on every client that observes it.
  void Destroy(GameObject& object);
  // Makes the object the connection's player object and spawns it, owned by that connection.
  void AddPlayerForConnection(NetConnection& connection, GameObject& player);
  std::vector<GameObject*> PlayerObjects(const NetConnection& connection) const;

  // A connection said it is ready: it starts observing what may be observed at once.
  void SetReady(NetConnection& connection);
  // A connection is gone: its player objects are destroyed, and it leaves every observer set.
  void OnConnectionLost(NetConnection& connection);
  // Server stop: every spawned object is destroyed.
  void Reset();

  // Per frame: rebuild observer sets whose interval has passed, then send dirty state.
  void Update(double now);
  void RebuildObservers(NetworkIdentity& identity, bool initial);

  NetworkIdentity* Find(uint32_t netId) const;
  const std::map<uint32_t, NetworkIdentity*>& Spawned() const { return spawned_; }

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

  // Bytes of the spawn message of an object for one connection (measurements, tests).
  // False (logged) when the state cannot be written.
  bool WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection) const;

 private:
  void ShowTo(NetworkIdentity& identity, NetConnection& connection);
  void HideFrom(NetworkIdentity& identity, NetConnection& connection);
  void OnCommand(NetConnection& connection, NetReader& reader);
  // A call addressed to the host's own client runs on the shared object at once.
  void RunLocally(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  bool IsLocal(const NetConnection* connection) const { return connection != nullptr && connection == localConnection_; }

  Scene& scene_;
  NetworkServer& server_;
  std::map<uint32_t, NetworkIdentity*> spawned_;
  std::vector<NetworkIdentity*> dirty_;
  std::unordered_map<const NetConnection*, std::vector<NetworkIdentity*>> players_;
  uint32_t nextNetId_ = 1;
  ClientReplication* localClient_ = nullptr;
  NetConnection* localConnection_ = nullptr;
};

}  // namespace vox
