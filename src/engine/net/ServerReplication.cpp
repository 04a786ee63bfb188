#include "engine/net/ServerReplication.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ReplicationMessages.h"

namespace vox {

namespace {
// The interval the schedule uses: a negative one counts as 0 (every frame), NaN and infinity as
// never again, and one longer than the schedule's clock can hold as the longest it can.
std::optional<double> RebuildInterval(const NetworkInterest& interest) {
  double interval = interest.visUpdateInterval;
  if (!std::isfinite(interval)) return std::nullopt;
  return std::clamp(interval, 0.0, RebuildSchedule::kMaxIntervalSeconds);
}
}  // namespace

ServerReplication::ServerReplication(Scene& scene, NetworkServer& server) : scene_(scene), server_(server) {
  server_.handlers.Register(
      CommandMsg::MsgId, [this](NetConnection& connection, NetReader& reader) { OnCommand(connection, reader); },
      Admission::Authenticated);
}

ServerReplication::~ServerReplication() { Reset(); }

void ServerReplication::SetLocalClient(ClientReplication* client, NetConnection* localConnection) {
  localClient_ = client;
  localConnection_ = localConnection;
}

uint32_t ServerReplication::Spawn(GameObject& object, NetConnection* owner) {
  auto* identity = object.GetComponent<NetworkIdentity>();
  if (identity == nullptr) {
    spdlog::error("spawn of {}: no network identity", object.name);
    return 0;
  }
  if (identity->isServer) return identity->netId;
  identity->netId = nextNetId_++;
  identity->isServer = true;
  identity->server = this;
  identity->connectionToClient = owner;
  if (owner != nullptr) owner->ownsObjects = true;
  spawned_.insert(*identity);
  // The behaviours start with the object held out of the dirty list (dirtyQueued): what they
  // change before and while they start goes out with the spawn itself, which carries every
  // component's whole state, not in a change update after it (every voxel sets its health as it
  // starts, which sent each new voxel's state twice).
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
  double now = scene_.clock.time;
  Rebuild(*identity, true);
  // The first periodic rebuild comes at a point of the first interval set by the net id, not a
  // whole interval on, so that objects spawned together come due in different frames.
  if (NetworkInterest* interest = identity->Interest(); identity->isServer && interest != nullptr) {
    if (auto interval = RebuildInterval(*interest)) Schedule(*identity, now + *interval * (1.0 - RebuildPhase(identity->netId)));
  }
  return identity->netId;
}

void ServerReplication::Destroy(GameObject& object) {
  if (auto* identity = object.GetComponent<NetworkIdentity>(); identity != nullptr && identity->isServer) {
    OnIdentityDestroyed(*identity);
  }
  scene_.Destroy(object);
}

void ServerReplication::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (!identity.isServer || !spawned_.erase(identity.netId)) return;
  for (NetworkBehaviour* behaviour : identity.Behaviours()) behaviour->OnNetworkDestroy();
  const std::vector<NetConnection*> observers = identity.observers.Snapshot();
  for (NetConnection* observer : observers) HideFrom(identity, *observer);
  identity.observers.clear();
  identity.dirtyQueued = false;  // its net id in dirty_ and in the rebuild schedule now finds nothing
  identity.rebuildScheduled = false;
  if (identity.connectionToClient != nullptr) {
    auto it = players_.find(identity.connectionToClient);
    if (it != players_.end()) {
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), &identity), list.end());
      if (list.empty()) players_.erase(it);
    }
  }
  identity.isServer = false;
  identity.server = nullptr;
}

bool ServerReplication::AddPlayerForConnection(NetConnection& connection, GameObject& player) {
  auto* identity = player.GetComponent<NetworkIdentity>();
  if (identity == nullptr) {
    spdlog::error("player object {} has no network identity", player.name);
    return false;
  }
  const bool spawnedBefore = identity->isServer;
  players_[&connection].push_back(identity);
  identity->connectionToClient = &connection;
  const uint32_t netId = Spawn(player, &connection);
  if (netId == 0) return false;
  // A queued spawn moves the connection's spawn context on to its net id (ShowTo); an observing
  // owner whose context did not move was never sent its own object.
  const bool sent = spawnedBefore || IsLocal(&connection) || connection.spawnContext.netId == netId;
  if (identity->IsObservedBy(&connection) && !sent) {
    Destroy(player);
    return false;
  }
  return true;
}

std::vector<GameObject*> ServerReplication::PlayerObjects(const NetConnection& connection) const {
  std::vector<GameObject*> objects;
  if (auto it = players_.find(&connection); it != players_.end()) {
    for (NetworkIdentity* identity : it->second) objects.push_back(&identity->Object());
  }
  return objects;
}

void ServerReplication::SetReady(NetConnection& connection) {
  connection.isReady = true;
  std::vector<NetworkIdentity*> shown;
  for (NetworkIdentity* identity : spawned_) {
    if (identity->IsObservedBy(&connection)) continue;
    NetworkInterest* interest = identity->Interest();
    if (interest == nullptr || interest->OnCheckObserver(connection)) shown.push_back(identity);
  }
  // In spawn order, as the objects were made: neighbours in net id are mostly neighbours in space,
  // so the spawns stay small.
  std::sort(shown.begin(), shown.end(), [](const NetworkIdentity* a, const NetworkIdentity* b) { return a->netId < b->netId; });
  for (NetworkIdentity* identity : shown) {
    if (identity->isServer) ShowTo(*identity, connection);  // a spawn callback may destroy objects
  }
}

void ServerReplication::OnConnectionLost(NetConnection& connection) {
  if (auto it = players_.find(&connection); it != players_.end()) {
    std::vector<NetworkIdentity*> players = it->second;
    for (NetworkIdentity* identity : players) Destroy(identity->Object());
    players_.erase(&connection);
  }
  // Only a ready connection observes objects, and only an owner is named by them: the many
  // connections that come and go without either (never logged in) cost no walk of everything.
  if (connection.isReady || connection.ownsObjects) {
    for (NetworkIdentity* identity : spawned_) {
      identity->observers.erase(&connection);
      if (identity->connectionToClient == &connection) identity->connectionToClient = nullptr;
    }
  }
  if (localConnection_ == &connection) SetLocalClient(nullptr, nullptr);
}

void ServerReplication::Reset() {
  std::vector<NetworkIdentity*> all;
  for (NetworkIdentity* identity : spawned_) all.push_back(identity);
  for (NetworkIdentity* identity : all) Destroy(identity->Object());
  spawned_.clear();
  dirty_.clear();
  rebuilds_.clear();
  players_.clear();
  localClient_ = nullptr;
  localConnection_ = nullptr;
}

double ServerReplication::RebuildPhase(uint32_t netId) {
  // Runs of 16 consecutive net ids share a phase, so a frame's rebuilds come in runs and the spawns
  // they cause stay close to one another; the runs are spread over the interval by the
  // golden-ratio multiplier (consecutive runs land far apart).
  uint32_t mixed = (netId >> 4) * 0x9E3779B9u;
  return static_cast<double>(mixed) / 4294967296.0;
}

void ServerReplication::Schedule(NetworkIdentity& identity, double due) {
  identity.nextRebuildTick = RebuildSchedule::DueTick(due);
  identity.rebuildScheduled = true;
  rebuilds_.Push({identity.nextRebuildTick, identity.netId});
}

void ServerReplication::RebuildObservers(NetworkIdentity& identity, bool initial) {
  double now = scene_.clock.time;
  Rebuild(identity, initial);
  NetworkInterest* interest = identity.Interest();
  if (!identity.isServer || interest == nullptr) return;
  if (auto interval = RebuildInterval(*interest)) Schedule(identity, now + *interval);
}

void ServerReplication::Rebuild(NetworkIdentity& identity, bool initial) {
  ++work_.rebuilds;
  std::vector<NetConnection*> wanted;
  NetworkInterest* interest = identity.Interest();
  bool handled = interest != nullptr && interest->OnRebuildObservers(wanted, initial);
  if (!handled) {
    wanted.clear();
    for (NetConnection* connection : server_.Connections()) wanted.push_back(connection);
  }
  // Only ready connections observe, each once.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  wanted.erase(std::remove_if(wanted.begin(), wanted.end(), [](NetConnection* c) { return c == nullptr || !c->isReady || !c->IsOpen(); }),
               wanted.end());

  bool leaving = std::any_of(identity.observers.begin(), identity.observers.end(), [&](NetConnection* connection) {
    return !std::binary_search(wanted.begin(), wanted.end(), connection);
  });
  if (leaving) {
    const std::vector<NetConnection*> observers = identity.observers.Snapshot();
    for (NetConnection* connection : observers) {
      if (!std::binary_search(wanted.begin(), wanted.end(), connection)) HideFrom(identity, *connection);
    }
  }
  for (NetConnection* connection : wanted) {
    if (!identity.IsObservedBy(connection)) ShowTo(identity, *connection);
  }
}

bool ServerReplication::WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection,
                                   SpawnContext& context) const {
  SpawnMsg spawn;
  spawn.netId = identity.netId;
  spawn.assetId = identity.AssetId();
  spawn.localPlayer = identity.connectionToClient == &connection;
  spawn.position = identity.Object().transform.position;
  spawn.rotation = identity.Object().transform.rotation;
  SpawnContext next = context;
  spawn.SerializeHeader(payload, next);
  for (NetworkBehaviour* behaviour : identity.Behaviours()) behaviour->OnSerialize(payload, true);
  if (payload.Failed()) {
    spdlog::error("spawn of {} cannot be sent: {}", identity.Object().name, payload.Error());
    return false;
  }
  context = next;
  return true;
}

void ServerReplication::ShowTo(NetworkIdentity& identity, NetConnection& connection) {
  identity.observers.push_back(&connection);
  if (IsLocal(&connection)) {
    // Shared objects: nothing is written, so the connection's spawn context stays as it is.
    if (localClient_ != nullptr) localClient_->AddShared(identity, identity.connectionToClient == &connection);
    return;
  }
  // The context moves on only with a spawn that is really queued, so the client, which sees only
  // queued spawns, walks the same sequence. Spawns go on the reliable ordered channel alone.
  NetWriter payload;
  SpawnContext next = connection.spawnContext;
  if (WriteSpawn(payload, identity, connection, next) && connection.SendPayload(SpawnMsg::MsgId, payload, kChannelReliable)) {
    connection.spawnContext = next;
  }
}

void ServerReplication::HideFrom(NetworkIdentity& identity, NetConnection& connection) {
  identity.observers.erase(&connection);
  if (IsLocal(&connection)) {
    if (localClient_ != nullptr) localClient_->RemoveShared(identity);
    return;
  }
  DestroyMsg destroy;
  destroy.netId = identity.netId;
  connection.Send(destroy);
}

void ServerReplication::MarkDirty(NetworkIdentity& identity) {
  if (identity.dirtyQueued || !identity.isServer) return;
  identity.dirtyQueued = true;
  dirty_.push_back(identity.netId);
}

void ServerReplication::Update(double now) {
  // Observer sets that are due. Each object is rebuilt at most once per call: the next entries are
  // queued after the loop, so an interval of 0 means once a frame, never an endless loop.
  std::vector<uint32_t> rebuilt;
  RebuildSchedule::Tick nowTick = RebuildSchedule::TickAt(now);
  RebuildSchedule::Entry entry;
  while (rebuilds_.PopDue(nowTick, entry)) {
    ++work_.queueEntriesTaken;
    // An entry counts only while it is its object's current one: not destroyed, not replaced.
    NetworkIdentity* identity = Find(entry.netId);
    if (identity == nullptr || !identity->rebuildScheduled || identity->nextRebuildTick != entry.due) continue;
    identity->rebuildScheduled = false;  // a twin entry is stale now
    Rebuild(*identity, false);
    rebuilt.push_back(entry.netId);
  }
  // In net id order, as the schedule orders objects due together: the entries of one interval
  // then join the end of its run in order (RebuildSchedule).
  if (!std::is_sorted(rebuilt.begin(), rebuilt.end())) std::sort(rebuilt.begin(), rebuilt.end());
  for (uint32_t netId : rebuilt) {
    NetworkIdentity* identity = Find(netId);  // a rebuild's spawn callback may have destroyed it
    if (identity == nullptr) continue;
    NetworkInterest* interest = identity->Interest();
    if (interest == nullptr) continue;
    if (auto interval = RebuildInterval(*interest)) Schedule(*identity, now + *interval);
  }
  // Dirty state, one update per object and channel, to every remote observer. The list is taken
  // first: a component's write may mark objects dirty again (they go out next frame).
  std::vector<uint32_t> work;
  work.swap(dirty_);
  for (uint32_t netId : work) {
    NetworkIdentity* identity = Find(netId);
    if (identity == nullptr) continue;  // destroyed since it was marked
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
        if (now - behaviour->lastSendTime < behaviour->sendInterval) {
          pending = true;
          continue;
        }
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
      for (NetConnection* observer : identity->observers) {
        if (!IsLocal(observer)) observer->SendPayload(StateUpdateMsg::MsgId, payload, channel);
      }
    }
    if (pending) MarkDirty(*identity);
  }
}

void ServerReplication::SendListChange(NetworkIdentity& identity, SyncListBase& list, ListOp op, uint32_t index) {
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
    if (IsLocal(observer)) {
      list.NotifyLocal(op, index);  // shared list: the host's client only hears of it
    } else {
      observer->SendPayload(ListChangeMsg::MsgId, payload, kChannelReliable);
    }
  }
}

void ServerReplication::SendRpc(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  RpcMsg call;
  call.netId = identity.netId;
  call.key = method.id;
  call.payload = arguments.Bytes();
  NetWriter payload;
  call.Serialize(payload);
  const std::vector<NetConnection*> observers = identity.observers.Snapshot();
  for (NetConnection* observer : observers) {
    if (IsLocal(observer)) {
      RunLocally(identity, method, arguments);
    } else {
      observer->SendPayload(RpcMsg::MsgId, payload, method.channel);
    }
  }
}

void ServerReplication::SendTargetRpc(NetworkIdentity& identity, NetConnection& target, const RemoteMethod& method,
                                      const NetWriter& arguments) {
  if (IsLocal(&target)) {
    RunLocally(identity, method, arguments);
    return;
  }
  TargetRpcMsg call;
  call.netId = identity.netId;
  call.key = method.id;
  call.payload = arguments.Bytes();
  NetWriter payload;
  call.Serialize(payload);
  target.SendPayload(TargetRpcMsg::MsgId, payload, method.channel);
}

void ServerReplication::OnCommand(NetConnection& connection, NetReader& reader) {
  CommandMsg call;
  call.Deserialize(reader);
  NetworkIdentity* identity = Find(call.netId);
  if (identity == nullptr) {
    connection.Log().Warn("command {:#x} from {} for unknown object {}; dropped", call.key, connection.ToString(),
                          call.netId);
    return;
  }
  const RemoteMethod* method = nullptr;
  if (identity->FindMethod(call.key, &method) != nullptr && method->kind == RemoteKind::Command) {
    NetReader arguments(call.payload);
    RunCommand(connection, *identity, *method, arguments);
    return;
  }
  connection.Log().Warn("command {:#x} from {}: no such command on {}; dropped", call.key, connection.ToString(),
                        identity->Object().name);
}

void ServerReplication::RunCommand(NetConnection& sender, NetworkIdentity& identity, const RemoteMethod& method,
                                   NetReader& arguments) {
  if (identity.connectionToClient != &sender) {
    sender.Log().Warn("command {} from {} for {}, which it does not own; dropped", method.name, sender.ToString(),
                      identity.Object().name);
    return;
  }
  const RemoteMethod* found = nullptr;
  NetworkBehaviour* behaviour = identity.FindMethod(method.id, &found);
  if (behaviour == nullptr) return;
  try {
    method.invoke(*behaviour, arguments);
  } catch (const NetReadError& error) {
    // A malformed call is refused and the connection stays: one bad command is no reason to
    // drop a player.
    sender.Log().Warn("command {} from {} refused: {}", method.name, sender.ToString(), error.what());
  }
}

void ServerReplication::RunLocally(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  if (localClient_ == nullptr) return;
  const RemoteMethod* found = nullptr;
  NetworkBehaviour* behaviour = identity.FindMethod(method.id, &found);
  if (behaviour == nullptr) return;
  NetReader reader(arguments.Bytes());
  method.invoke(*behaviour, reader);
}

uint32_t ServerReplication::NetIdOf::operator()(const NetworkIdentity& identity) const { return identity.netId; }

NetworkIdentity* ServerReplication::Find(uint32_t netId) const {
  return spawned_.find(netId);
}

}  // namespace vox
