/*
 * Keeps the client's table of networked objects by net id and applies incoming messages to it. A
 * spawn message creates an object and enters it; state, list and call messages then look it up by
 * id, and a destroy message removes it. On a host, AddShared and RemoveShared enter and withdraw
 * the server's own objects instead, without creating or destroying them. Commands go the other
 * way, through SendCommand.
 */
#include "engine/net/ClientReplication.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ReplicationMessages.h"
#include "engine/net/ServerReplication.h"

namespace vox {

ClientReplication::ClientReplication(Scene& scene, NetworkClient& client) : scene_(scene), client_(client) {}

ClientReplication::~ClientReplication() { Reset(); }

// The handlers capture this, so they must not run after this object is gone. Both remote call
// messages share one handler, told apart by the flag.
void ClientReplication::RegisterHandlers() {
  auto& handlers = client_.handlers;
  handlers.Register(SpawnMsg::MsgId, [this](NetConnection& c, NetReader& r) { OnSpawn(c, r); });
  handlers.Register(DestroyMsg::MsgId, [this](NetConnection&, NetReader& r) { OnDestroyMsg(r); });
  handlers.Register(StateUpdateMsg::MsgId, [this](NetConnection&, NetReader& r) { OnStateUpdate(r); });
  handlers.Register(ListChangeMsg::MsgId, [this](NetConnection&, NetReader& r) { OnListChange(r); });
  handlers.Register(RpcMsg::MsgId, [this](NetConnection&, NetReader& r) { OnRemoteCall(r, false); });
  handlers.Register(TargetRpcMsg::MsgId, [this](NetConnection&, NetReader& r) { OnRemoteCall(r, true); });
}

void ClientReplication::Reset() {
  ObjectMap objects;
  // Emptying the member first means that an OnIdentityDestroyed call during the loop finds
  // nothing, so it neither repeats onDestroy nor alters the map being walked.
  objects.swap(objects_);
  for (auto& [netId, identity] : objects) {
    if (onDestroy) onDestroy(*identity);
    identity->SetClient(nullptr);
    identity->isClient = false;
    identity->isLocalPlayer = false;
    // Objects that are also the server's stay alive; only their client side is cleared.
    if (!identity->isServer) {
      for (NetworkBehaviour* behaviour : identity->Behaviours()) behaviour->OnNetworkDestroy();
      scene_.Destroy(identity->Object());
    }
  }
  localPlayer_ = nullptr;
}

// No state is read here, because the server's object already holds it. The identity is in the
// table before the callbacks run, so they can find it.
void ClientReplication::AddShared(NetworkIdentity& identity, bool localPlayer) {
  identity.isClient = true;
  identity.SetClient(this);
  identity.isLocalPlayer = localPlayer;
  objects_[identity.netId] = &identity;
  if (localPlayer) localPlayer_ = &identity;
  for (NetworkBehaviour* behaviour : identity.Behaviours()) {
    behaviour->OnSetHostVisibility(true);
    behaviour->OnStartClient();
    if (localPlayer) behaviour->OnStartLocalPlayer();
  }
  if (onSpawn) onSpawn(identity);
}

void ClientReplication::RemoveShared(NetworkIdentity& identity) {
  // An identity not in the table is left untouched, so a second call does nothing.
  if (objects_.erase(identity.netId) == 0) return;
  for (NetworkBehaviour* behaviour : identity.Behaviours()) behaviour->OnSetHostVisibility(false);
  if (onDestroy) onDestroy(identity);
  if (localPlayer_ == &identity) localPlayer_ = nullptr;
  identity.isClient = false;
  identity.isLocalPlayer = false;
  identity.SetClient(nullptr);
}

NetworkIdentity* ClientReplication::Find(uint32_t netId) const {
  auto it = objects_.find(netId);
  return it == objects_.end() ? nullptr : it->second;
}

void ClientReplication::SendCommand(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  if (!identity.isLocalPlayer) {
    spdlog::warn("command {} on {}, which this client does not own; not sent", method.name, identity.Object().name);
    return;
  }
  // A writer that failed may hold incomplete arguments, so nothing is sent.
  if (arguments.Failed()) {
    spdlog::error("command {} cannot be sent: {}", method.name, arguments.Error());
    return;
  }
  if (identity.isServer && identity.Server() != nullptr && identity.connectionToClient != nullptr) {
    // Host: the command body runs at once, on the shared object, checked like any other.
    NetReader reader(arguments.Bytes());
    identity.Server()->RunCommand(*identity.connectionToClient, identity, method, reader);
    return;
  }
  NetConnection* connection = client_.Connection();
  if (connection == nullptr || !client_.Connected()) {
    spdlog::error("command {} called without a connected client", method.name);
    return;
  }
  CommandMsg call;
  call.netId = identity.netId;
  call.key = method.id;
  call.payload = arguments.Bytes();
  connection->Send(call, method.channel);
}

void ClientReplication::OnSpawn(NetConnection& connection, NetReader& reader) {
  // Read first, whatever becomes of the spawn: the server's context moved on with it.
  SpawnMsg spawn;
  spawn.Deserialize(reader, connection.spawnContext);
  // A repeated net id keeps the existing object and creates no second one.
  if (Find(spawn.netId) != nullptr) {
    spdlog::warn("spawn of object {} that already exists; ignored", spawn.netId);
    return;
  }
  if (scene_.templates == nullptr) throw NetReadError("spawn without templates in this scene");
  GameObject* object = scene_.templates->Instantiate(scene_, spawn.assetId, spawn.position, spawn.rotation);
  if (object == nullptr) {
    spdlog::warn("spawn of object {} with unknown asset id {:#x}; ignored", spawn.netId, spawn.assetId);
    return;
  }
  auto* identity = object->GetComponent<NetworkIdentity>();
  if (identity == nullptr) {
    // The instance already exists in the scene, so it is removed before the error goes up.
    scene_.Destroy(*object);
    throw NetReadError("spawned template has no network identity");
  }
  identity->netId = spawn.netId;
  identity->isClient = true;
  identity->isLocalPlayer = spawn.localPlayer;
  identity->SetClient(this);
  NetReader state(spawn.payload);
  try {
    // All behaviours read in turn from one stream, so their order and the amount each reads must
    // match what was written.
    for (NetworkBehaviour* behaviour : identity->Behaviours()) behaviour->OnDeserialize(state, true);
  } catch (const NetReadError&) {
    // The identity is not in the table yet, so a failed read leaves no entry behind and neither
    // onSpawn nor onDestroy is called for it.
    identity->SetClient(nullptr);
    scene_.Destroy(*object);
    throw;
  }
  objects_[identity->netId] = identity;
  if (spawn.localPlayer) localPlayer_ = identity;
  // A second loop, so that every behaviour has its initial state before any start callback runs.
  for (NetworkBehaviour* behaviour : identity->Behaviours()) {
    behaviour->OnStartClient();
    if (spawn.localPlayer) behaviour->OnStartLocalPlayer();
  }
  if (onSpawn) onSpawn(*identity);
}

void ClientReplication::Forget(NetworkIdentity& identity) {
  objects_.erase(identity.netId);
  if (localPlayer_ == &identity) localPlayer_ = nullptr;
}

void ClientReplication::OnDestroyMsg(NetReader& reader) {
  DestroyMsg destroy;
  destroy.Deserialize(reader);
  NetworkIdentity* identity = Find(destroy.netId);
  if (identity == nullptr) return;
  if (onDestroy) onDestroy(*identity);
  // The entry goes after onDestroy, which can still look the object up, but before the scene
  // destroys it, so OnIdentityDestroyed does not announce it twice.
  Forget(*identity);
  identity->SetClient(nullptr);
  for (NetworkBehaviour* behaviour : identity->Behaviours()) behaviour->OnNetworkDestroy();
  scene_.Destroy(identity->Object());
}

void ClientReplication::OnIdentityDestroyed(NetworkIdentity& identity) {
  // Compares the pointer, not just the id: an identity that was never entered must not remove
  // another one holding the same net id.
  if (Find(identity.netId) != &identity) return;
  if (onDestroy) onDestroy(identity);
  Forget(identity);
}

void ClientReplication::OnStateUpdate(NetReader& reader) {
  StateUpdateMsg update;
  update.Deserialize(reader);
  NetworkIdentity* identity = Find(update.netId);
  if (identity == nullptr) return;  // destroyed meanwhile: the update is stale
  NetReader state(update.payload);
  const auto& behaviours = identity->Behaviours();
  // Mask 5 (binary 101) updates behaviours 0 and 2, read in ascending order from one payload. The
  // limit of 32 keeps the shift within the mask's bits.
  for (size_t i = 0; i < behaviours.size() && i < 32; ++i) {
    if (update.componentMask & (1u << i)) behaviours[i]->OnDeserialize(state, false);
  }
}

void ClientReplication::OnListChange(NetReader& reader) {
  ListChangeMsg change;
  change.Deserialize(reader);
  NetworkIdentity* identity = Find(change.netId);
  if (identity == nullptr) return;
  for (NetworkBehaviour* behaviour : identity->Behaviours()) {
    // The first behaviour that knows the key takes the change, and the search ends there.
    if (SyncListBase* list = behaviour->FindList(change.key)) {
      NetReader element(change.payload);
      list->ReadChange(element);
      return;
    }
  }
  spdlog::warn("list change for unknown list {:#x} of object {}; ignored", change.key, change.netId);
}

void ClientReplication::OnRemoteCall(NetReader& reader, bool target) {
  RpcMsg call;  // Rpc and TargetRpc share one form
  call.Deserialize(reader);
  NetworkIdentity* identity = Find(call.netId);
  if (identity == nullptr) return;
  const RemoteMethod* method = nullptr;
  NetworkBehaviour* behaviour = identity->FindMethod(call.key, &method);
  RemoteKind expected = target ? RemoteKind::TargetRpc : RemoteKind::ClientRpc;
  // The null test comes first because method is set only by a successful lookup. A method of the
  // other kind is refused too, so a ClientRpc cannot arrive as a TargetRpc.
  if (behaviour == nullptr || method->kind != expected) {
    spdlog::warn("call {:#x} for object {}: no such method; ignored", call.key, call.netId);
    return;
  }
  NetReader arguments(call.payload);
  method->invoke(*behaviour, arguments);
}

}  // namespace vox
