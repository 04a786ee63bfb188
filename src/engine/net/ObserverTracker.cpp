#include "engine/net/ObserverTracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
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

ObserverTracker::ObserverTracker(NetworkServer& server, const SpawnedObjects& spawned, const LocalClientLink& local)
    : server_(server), spawned_(spawned), local_(local) {}

void ObserverTracker::OnSpawned(NetworkIdentity& identity, double now) {
  // Before the rebuild, whose callbacks may destroy the object (which takes it out again).
  if (NetworkInterest* interest = identity.Interest(); interest == nullptr || interest->ChecksReadyConnections()) {
    askedOnReady_.insert(identity);
  }
  Rebuild(identity, true);
  // The first periodic rebuild comes at a point of the first interval set by the net id (or the
  // group), not a whole interval on, so that objects spawned together come due in different
  // frames, and the objects of a group in the same one.
  if (NetworkInterest* interest = identity.Interest(); identity.isServer && interest != nullptr) {
    const uint32_t group = interest->RebuildGroup();
    const double phase = group != 0 ? GroupPhase(group) : RebuildPhase(identity.netId);
    if (auto interval = RebuildInterval(*interest)) ScheduleAt(identity, RebuildSchedule::FirstDueAtPhase(now, *interval, phase));
  }
}

void ObserverTracker::HideFromAll(NetworkIdentity& identity) {
  const std::vector<NetConnection*> observers = identity.observers.Snapshot();
  for (NetConnection* observer : observers) HideFrom(identity, *observer);
  identity.observers.clear();
  identity.rebuildScheduled = false;  // its net id in the schedule now finds nothing
  askedOnReady_.erase(identity.netId);
}

void ObserverTracker::SetReady(NetConnection& connection) {
  connection.isReady = true;
  std::vector<NetworkIdentity*> shown;
  for (NetworkIdentity* identity : askedOnReady_) {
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

double ObserverTracker::RebuildPhase(uint32_t netId) {
  // Runs of 16 consecutive net ids share a phase, so a frame's rebuilds come in runs and the spawns
  // they cause stay close to one another; the runs are spread over the interval by the
  // golden-ratio multiplier (consecutive runs land far apart).
  return GroupPhase(netId >> 4);
}

double ObserverTracker::GroupPhase(uint32_t group) {
  uint32_t mixed = group * 0x9E3779B9u;
  return static_cast<double>(mixed) / 4294967296.0;
}

void ObserverTracker::ScheduleAfter(NetworkIdentity& identity, double now) {
  NetworkInterest* interest = identity.Interest();
  if (!identity.isServer || interest == nullptr) return;
  if (auto interval = RebuildInterval(*interest)) ScheduleAt(identity, RebuildSchedule::DueTick(now + *interval));
}

void ObserverTracker::ScheduleAt(NetworkIdentity& identity, RebuildSchedule::Tick due) {
  identity.nextRebuildTick = due;
  identity.rebuildScheduled = true;
  rebuilds_.Push({due, identity.netId});
}

void ObserverTracker::RebuildObservers(NetworkIdentity& identity, bool initial, double now) {
  Rebuild(identity, initial);
  ScheduleAfter(identity, now);
}

void ObserverTracker::RebuildDue(double now) {
  // Each object is next due one interval after the time it was due, not after the frame that
  // took it: a late frame takes the rebuilds of the frames it stood for, and at a fixed rate they
  // come due apart again one interval on. Timed from the frame, they would stay together for good,
  // and each late frame would add to a crowd of rebuilds that makes its own frame late.
  // The entries taken come in schedule order and move on by the same interval, so they join the
  // end of their interval's run in order (RebuildSchedule).
  std::vector<NetworkIdentity*> late = TakeScratch(lateScratch_);
  const RebuildSchedule::Tick nowTick = RebuildSchedule::TickAt(now);
  // Entries go a batch at a time through stages, a batch apart: taken (and their index slots asked
  // for), their objects asked for, looked up (and their blocks asked for), rebuilt. What each
  // stage reads was asked for a batch's worth of rebuilds earlier, so the lookups and rebuilds
  // find it at hand instead of waiting on a cache miss each. Taking entries early changes nothing
  // in practice: the entries pushed during the call come due after it, but for a direct rebuild
  // of an object rebuilt every frame. A lookup's answer holds until its rebuild: a destroyed
  // object is freed only at the end of the frame, and net ids are never handed out again.
  constexpr size_t kBatch = 32;
  struct Batch {
    std::array<RebuildSchedule::Entry, kBatch> entries;
    std::array<NetworkIdentity*, kBatch> identities;
    size_t count = 0;
  };
  std::array<Batch, 4> ring;
  const auto take = [&](Batch& batch) {
    batch.count = 0;
    while (batch.count < kBatch && rebuilds_.PopDue(nowTick, batch.entries[batch.count])) ++batch.count;
    for (size_t i = 0; i < batch.count; ++i) spawned_.PrefetchSlot(batch.entries[i].netId);
    work_.queueEntriesTaken += batch.count;
  };
  const auto askObjects = [&](const Batch& batch) {
    for (size_t i = 0; i < batch.count; ++i) spawned_.PrefetchObject(batch.entries[i].netId);
  };
  const auto lookUp = [&](Batch& batch) {
    for (size_t i = 0; i < batch.count; ++i) {
      batch.identities[i] = spawned_.Find(batch.entries[i].netId);
      // A rebuild reads the object and its components: a few lines of the object's block.
      if (batch.identities[i] != nullptr) batch.identities[i]->Object().Prefetch();
    }
  };
  take(ring[0]);
  take(ring[1]);
  take(ring[2]);
  askObjects(ring[0]);
  askObjects(ring[1]);
  lookUp(ring[0]);
  // Until every batch taken is rebuilt: one may follow an empty one, when a rebuild pushed an
  // entry that is due at once. (An entry pushed due after the last take waits for the next call.)
  const auto taken = [&](size_t k) { return ring[k % 4].count + ring[(k + 1) % 4].count + ring[(k + 2) % 4].count != 0; };
  for (size_t k = 0; taken(k); ++k) {
    take(ring[(k + 3) % 4]);
    askObjects(ring[(k + 2) % 4]);
    lookUp(ring[(k + 1) % 4]);
    const Batch& batch = ring[k % 4];
    for (size_t i = 0; i < batch.count; ++i) {
      // An entry counts only while it is its object's current one: not destroyed, not replaced
      // (also by a rebuild earlier in the call).
      NetworkIdentity* identity = batch.identities[i];
      const RebuildSchedule::Entry& entry = batch.entries[i];
      if (identity == nullptr || !identity->isServer || !identity->rebuildScheduled || identity->nextRebuildTick != entry.due) {
        continue;
      }
      identity->rebuildScheduled = false;  // a twin entry is stale now
      Rebuild(*identity, false);
      if (!identity->isServer) continue;  // destroyed by a callback of its own rebuild
      NetworkInterest* interest = identity->Interest();
      std::optional<double> interval = interest != nullptr ? RebuildInterval(*interest) : std::nullopt;
      if (!interval) continue;
      const RebuildSchedule::Tick next = entry.due + RebuildSchedule::TicksOf(*interval);
      if (RebuildSchedule::Before(nowTick, next)) {
        ScheduleAt(*identity, next);
      } else {
        late.push_back(identity);  // still due (an interval under a frame, or a server far behind)
      }
    }
  }
  // Those are due again one interval after now, which an object reaches at most once per call: an
  // interval of 0 means once a frame, never an endless loop. In net id order, as the schedule
  // orders objects due together.
  std::sort(late.begin(), late.end(), [](const NetworkIdentity* a, const NetworkIdentity* b) { return a->netId < b->netId; });
  for (NetworkIdentity* identity : late) ScheduleAfter(*identity, now);  // unless a later rebuild's callback destroyed it
  lateScratch_ = std::move(late);
}

void ObserverTracker::Rebuild(NetworkIdentity& identity, bool initial) {
  ++work_.rebuilds;
  std::vector<NetConnection*> wanted = TakeScratch(wantedScratch_);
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

  // A small set is searched as it is; a large one is compared sorted, so that with everyone in
  // view of everyone a rebuild does not cost the square of the crowd.
  if (identity.observers.size() <= kSearchedSetSize) {
    RebuildSmall(identity, wanted);
  } else {
    RebuildLarge(identity, wanted);
  }
  wantedScratch_ = std::move(wanted);
}

void ObserverTracker::RebuildSmall(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted) {
  bool leaving = std::any_of(identity.observers.begin(), identity.observers.end(), [&](NetConnection* connection) {
    return !std::binary_search(wanted.begin(), wanted.end(), connection);
  });
  if (leaving) HideUnwanted(identity, wanted);
  for (NetConnection* connection : wanted) {
    if (!identity.IsObservedBy(connection)) ShowTo(identity, *connection);
  }
}

void ObserverTracker::RebuildLarge(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted) {
  // (A local copy: a show may reach a callback that spawns, and so rebuilds, another object.)
  std::vector<NetConnection*> held(identity.observers.begin(), identity.observers.end());
  std::sort(held.begin(), held.end());
  if (held == wanted) return;  // the usual answer: nobody joins or leaves
  bool leaving = std::any_of(held.begin(), held.end(), [&](NetConnection* connection) {
    return !std::binary_search(wanted.begin(), wanted.end(), connection);
  });
  size_t expected = held.size();
  if (leaving) expected -= HideUnwanted(identity, wanted);
  // The set changes here only by these shows and the hides above; should a callback change it
  // otherwise, the set itself is asked.
  for (NetConnection* connection : wanted) {
    bool observed = expected == identity.observers.size() ? std::binary_search(held.begin(), held.end(), connection)
                                                          : identity.IsObservedBy(connection);
    if (observed) continue;
    ShowTo(identity, *connection);
    ++expected;
  }
}

size_t ObserverTracker::HideUnwanted(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted) {
  size_t hidden = 0;
  const std::vector<NetConnection*> observers = identity.observers.Snapshot();
  for (NetConnection* connection : observers) {
    if (!std::binary_search(wanted.begin(), wanted.end(), connection)) {
      HideFrom(identity, *connection);
      ++hidden;
    }
  }
  return hidden;
}

bool ObserverTracker::WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection,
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

void ObserverTracker::ShowTo(NetworkIdentity& identity, NetConnection& connection) {
  identity.observers.push_back(&connection);
  connection.shownNetIds.push_back(identity.netId);
  ++connection.observing;
  if (local_.IsLocal(&connection)) {
    // Shared objects: nothing is written, so the connection's spawn context stays as it is.
    if (local_.client != nullptr) local_.client->AddShared(identity, identity.connectionToClient == &connection);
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

void ObserverTracker::TrimShown(NetConnection& connection) const {
  std::vector<uint32_t>& shown = connection.shownNetIds;
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  std::erase_if(shown, [&](uint32_t netId) {
    const NetworkIdentity* identity = spawned_.Find(netId);
    return identity == nullptr || !identity->observers.contains(&connection);
  });
}

void ObserverTracker::HideFrom(NetworkIdentity& identity, NetConnection& connection) {
  if (identity.observers.erase(&connection)) --connection.observing;
  // Trimmed after as many hides as there are live entries (and a floor): a constant cost a hide.
  constexpr size_t kTrimFloor = 256;
  if (connection.shownNetIds.size() > 2 * connection.observing + kTrimFloor) TrimShown(connection);
  if (local_.IsLocal(&connection)) {
    if (local_.client != nullptr) local_.client->RemoveShared(identity);
    return;
  }
  DestroyMsg destroy;
  destroy.netId = identity.netId;
  connection.Send(destroy);
}

}  // namespace vox
