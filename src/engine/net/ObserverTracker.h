#pragma once
// Which connections observe each spawned object: the observer set rebuilt at spawn and then
// periodically, a spawn written to each connection that joins the set and a destroy to each that
// leaves, and the start of observation when a connection becomes ready.
//
// Periodic observer rebuilds come from a time-ordered schedule of (due time, net id)
// (RebuildSchedule), so a frame costs in proportion to the rebuilds due, not to the objects
// spawned. An object is rebuilt at its spawn and then every visUpdateInterval of its interest
// component, at a fixed rate (each due time one interval after the last, whenever the frame that
// took it ran); the first periodic rebuild falls somewhere in the first interval (RebuildPhase),
// so objects spawned in one frame spread over the frames of an interval instead of all coming due
// together forever. Objects without an interest component are seen by every ready connection and
// are never scheduled. Entries of destroyed objects, and entries that a direct RebuildObservers
// call replaced, are skipped when they come up.
//
// The host's own connection observes like any other, but it is told of the objects through its
// client (LocalClientLink) and nothing is written for it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/LocalClientLink.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
#include "engine/net/RebuildSchedule.h"
#include "engine/net/SpawnContext.h"
#include "engine/net/SpawnedObjects.h"

namespace vox {

class NetworkServer;

class ObserverTracker {
 public:
  ObserverTracker(NetworkServer& server, const SpawnedObjects& spawned, const LocalClientLink& local);

  // A newly spawned object: its first observer set now, and its first periodic rebuild at its
  // phase of the first interval (none when its start destroyed it).
  void OnSpawned(NetworkIdentity& identity, double now);
  // A destroyed object: every observer is sent its destroy and the set is emptied; its entry in
  // the schedule finds nothing from now on.
  void HideFromAll(NetworkIdentity& identity);
  // A connection said it is ready: it starts observing what may be observed at once.
  void SetReady(NetConnection& connection);
  // Rebuilds now and schedules the next periodic rebuild one interval later.
  void RebuildObservers(NetworkIdentity& identity, bool initial, double now);
  // Per frame: rebuilds the observer sets that are due at `now`, each at most once.
  void RebuildDue(double now);
  // Server stop: the schedule and the index of objects asked at ready are emptied (the work
  // counters go on).
  void Clear() {
    rebuilds_.clear();
    askedOnReady_.clear();
  }

  // The spawn message of an object for one connection, written relative to `context`, which moves
  // on to this spawn (ShowTo passes a copy of the connection's and keeps it once the spawn is
  // queued; measurements pass their own). False (logged) when the state cannot be written.
  bool WriteSpawn(NetWriter& payload, NetworkIdentity& identity, const NetConnection& connection,
                  SpawnContext& context) const;

  // Work done so far, for tests and measurements: observer rebuilds run (at spawn too), and
  // entries taken off the rebuild schedule (skipped ones too).
  struct WorkCounters {
    uint64_t rebuilds = 0;
    uint64_t queueEntriesTaken = 0;
  };
  const WorkCounters& Work() const { return work_; }
  // Where in its first interval an object's first periodic rebuild falls, in [0, 1).
  static double RebuildPhase(uint32_t netId);
  // The same for a rebuild group (NetworkInterest::RebuildGroup).
  static double GroupPhase(uint32_t group);

 private:
  void ShowTo(NetworkIdentity& identity, NetConnection& connection);
  void HideFrom(NetworkIdentity& identity, NetConnection& connection);
  // Drops from the connection's shownNetIds the objects it no longer observes, and repeats.
  void TrimShown(NetConnection& connection) const;
  void Rebuild(NetworkIdentity& identity, bool initial);
  // The hides and shows that make the observers `wanted` (sorted, each once, all ready): for a
  // set of up to kSearchedSetSize observers by searching it, for a larger one by comparing both
  // sorted.
  static constexpr size_t kSearchedSetSize = 8;
  // A per-call buffer that keeps its memory from call to call: a nested call (a show's callback
  // may rebuild another object) finds the member empty and makes its own.
  template <class T>
  static std::vector<T> TakeScratch(std::vector<T>& scratch) {
    std::vector<T> taken = std::move(scratch);
    scratch.clear();
    taken.clear();
    return taken;
  }
  void RebuildSmall(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted);
  void RebuildLarge(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted);
  // Hides the object from the observers not in `wanted`; how many.
  size_t HideUnwanted(NetworkIdentity& identity, const std::vector<NetConnection*>& wanted);
  // The next periodic rebuild one interval after `now`; none for an object without an interest
  // component or no longer the server's.
  void ScheduleAfter(NetworkIdentity& identity, double now);
  void ScheduleAt(NetworkIdentity& identity, RebuildSchedule::Tick due);

  NetworkServer& server_;
  const SpawnedObjects& spawned_;
  const LocalClientLink& local_;
  RebuildSchedule rebuilds_;
  // The spawned objects a connection that becomes ready is asked about: those without an interest
  // component and those whose rule may show them at once (NetworkInterest::ChecksReadyConnections).
  SpawnedObjects::Index askedOnReady_;
  WorkCounters work_;
  std::vector<NetConnection*> wantedScratch_;
  std::vector<NetworkIdentity*> lateScratch_;
};

}  // namespace vox
