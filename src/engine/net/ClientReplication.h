#pragma once
// The client half of replication: objects spawned for this client (created from the same
// templates as on the server, by asset id), their state and list changes, remote calls to and
// from them. On a host the objects are the server's own, shared, and only announced here.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/core/InstanceNumber.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
#include "engine/net/RemoteCall.h"

namespace vox {

class Scene;
class GameObject;
class NetworkIdentity;
class NetworkClient;

class ClientReplication {
 public:
  ClientReplication(Scene& scene, NetworkClient& client);
  ~ClientReplication();
  // Its number among the process's live ClientReplications: what an identity keeps of it.
  uint32_t Number() const { return number_.value(); }

  // Installs the message handlers on the client (after each connect: they live with it).
  void RegisterHandlers();
  // Client stop: the copies of a remote server's objects are destroyed; shared ones are let go.
  void Reset();

  bool hostMode = false;
  // Host: a server object becomes known to (or hidden from) the local client.
  void AddShared(NetworkIdentity& identity, bool localPlayer);
  void RemoveShared(NetworkIdentity& identity);

  NetworkIdentity* Find(uint32_t netId) const;
  NetworkIdentity* LocalPlayer() const { return localPlayer_; }
  // The objects by net id, in no particular order.
  using ObjectMap = std::unordered_map<uint32_t, NetworkIdentity*>;
  const ObjectMap& Objects() const { return objects_; }

  // Called when an object appears on or leaves this client (after its initial state is read).
  std::function<void(NetworkIdentity&)> onSpawn;
  std::function<void(NetworkIdentity&)> onDestroy;

  // Sends a command of an object this client owns.
  void SendCommand(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  void OnIdentityDestroyed(NetworkIdentity& identity);

 private:
  void OnSpawn(NetConnection& connection, NetReader& reader);
  void OnDestroyMsg(NetReader& reader);
  void OnStateUpdate(NetReader& reader);
  void OnListChange(NetReader& reader);
  void OnRemoteCall(NetReader& reader, bool target);
  void Forget(NetworkIdentity& identity);

  InstanceNumber<ClientReplication> number_{this};
  Scene& scene_;
  NetworkClient& client_;
  ObjectMap objects_;
  NetworkIdentity* localPlayer_ = nullptr;
};

}  // namespace vox
