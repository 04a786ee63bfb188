#include "engine/net/ServerReplication.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

namespace vox {

ServerReplication::ServerReplication(Scene& scene, NetworkServer& server)
    : scene_(scene), observers_(server, spawned_, local_), state_(spawned_, local_, server.handlers), calls_(server, spawned_, local_) {}

ServerReplication::~ServerReplication() { Reset(); }

void ServerReplication::SetLocalClient(ClientReplication* client, NetConnection* localConnection) {
  local_.client = client;
  local_.connection = localConnection;
}

uint32_t ServerReplication::Spawn(GameObject& object, NetConnection* owner) {
  auto* identity = object.GetComponent<NetworkIdentity>();
  if (identity == nullptr) {
    spdlog::error("spawn of {}: no network identity", object.name);
    return 0;
  }
  if (identity->isServer) return identity->netId;
  identity->netId = spawned_.TakeNetId();
  identity->isServer = true;
  identity->SetServer(this);
  identity->connectionToClient = owner;
  if (owner != nullptr) owner->ownedNetIds.push_back(identity->netId);
  spawned_.Add(*identity);
  // The behaviours start with the object held out of the dirty list (dirtyQueued): what they
  // change before and while they start goes out with the spawn itself, which carries every
  // component's whole state, not in a change update after it (every voxel sets its health as it
  // starts, which would otherwise send each new voxel's state twice).
  identity->dirtyQueued = true;
  for (NetworkBehaviour* behaviour : identity->Behaviours()) behaviour->OnStartServer();
  identity->dirtyQueued = false;
  // A behaviour may have destroyed its object as it started: it is no longer spawned, and no
  // connection may be sent an object that is already gone.
  if (!identity->isServer) return 0;
  bool dirty = false;
  for (NetworkBehaviour* behaviour : identity->Behaviours()) {
    if (identity->observers.empty()) behaviour->ClearAllDirtyBits();  // nobody has been sent it yet
    dirty = dirty || behaviour->DirtyBits() != 0;
  }
  if (dirty) MarkDirty(*identity);  // a start that showed the object already: its changes follow
  observers_.OnSpawned(*identity, scene_.clock.time);
  return identity->netId;
}

void ServerReplication::Destroy(GameObject& object) {
  if (auto* identity = object.GetComponent<NetworkIdentity>(); identity != nullptr && identity->isServer) {
    OnIdentityDestroyed(*identity);
  }
  scene_.Destroy(object);
}

void ServerReplication::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (!identity.isServer || !spawned_.Remove(identity.netId)) return;
  for (NetworkBehaviour* behaviour : identity.Behaviours()) behaviour->OnNetworkDestroy();
  observers_.HideFromAll(identity);
  state_.Forget(identity);
  players_.Remove(identity);
  identity.isServer = false;
  identity.SetServer(nullptr);
}

bool ServerReplication::AddPlayerForConnection(NetConnection& connection, GameObject& player) {
  auto* identity = player.GetComponent<NetworkIdentity>();
  if (identity == nullptr) {
    spdlog::error("player object {} has no network identity", player.name);
    return false;
  }
  const bool spawnedBefore = identity->isServer;
  players_.Add(connection, *identity);
  identity->connectionToClient = &connection;
  if (spawnedBefore) connection.ownedNetIds.push_back(identity->netId);
  const uint32_t netId = Spawn(player, &connection);
  if (netId == 0) return false;
  // A queued spawn moves the connection's spawn context on to its net id (ShowTo); an observing
  // owner whose context did not move was never sent its own object.
  const bool sent = spawnedBefore || local_.IsLocal(&connection) || connection.spawnContext.netId == netId;
  if (identity->IsObservedBy(&connection) && !sent) {
    Destroy(player);
    return false;
  }
  return true;
}

void ServerReplication::OnConnectionLost(NetConnection& connection) {
  for (NetworkIdentity* identity : players_.IdentitiesOf(connection)) Destroy(identity->Object());
  players_.Forget(connection);
  // The objects it was shown and the ones it owns, not every spawned object: a server of a
  // hundred thousand voxels loses a player without a frame that walks them all.
  for (uint32_t netId : connection.shownNetIds) {
    if (NetworkIdentity* identity = spawned_.Find(netId)) identity->observers.erase(&connection);
  }
  for (uint32_t netId : connection.ownedNetIds) {
    NetworkIdentity* identity = spawned_.Find(netId);
    if (identity != nullptr && identity->connectionToClient == &connection) identity->connectionToClient = nullptr;
  }
  connection.shownNetIds.clear();
  connection.observing = 0;
  if (local_.connection == &connection) SetLocalClient(nullptr, nullptr);
}

void ServerReplication::Reset() {
  std::vector<NetworkIdentity*> all;
  for (NetworkIdentity* identity : spawned_.All()) all.push_back(identity);
  for (NetworkIdentity* identity : all) Destroy(identity->Object());
  spawned_.Clear();
  state_.Clear();
  observers_.Clear();
  players_.Clear();
  SetLocalClient(nullptr, nullptr);
}

void ServerReplication::Update(double now) {
  observers_.RebuildDue(now);
  state_.SendDirty(now);
}

void ServerReplication::RebuildObservers(NetworkIdentity& identity, bool initial) {
  observers_.RebuildObservers(identity, initial, scene_.clock.time);
}

}  // namespace vox
