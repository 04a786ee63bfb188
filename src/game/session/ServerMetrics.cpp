/*
 * Registers the metric families in the constructor, then feeds them by two routes. Callbacks
 * hooked into the session push each command and save outcome as it happens, while OnFrame, called
 * after a frame, pulls the connection, player and byte figures from the server. Counting objects
 * and chunks means walking the whole scene, so OnFrame does that at most once a second. The
 * destructor unhooks the callbacks, because they hold a plain pointer to this object.
 */
#include "game/session/ServerMetrics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkServer.h"
#include "game/entities/ItemDrop.h"
#include "game/entities/Player.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/world/Chunk.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"

namespace vox {

namespace {

using prometheus::BuildCounter;
using prometheus::BuildGauge;
using prometheus::BuildHistogram;

// A frame's work at the target rate stays far below its period; the upper buckets show stalls.
const prometheus::Histogram::BucketBoundaries kTickBuckets{0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                           0.05,   0.1,   0.25,  0.5,   1.0};
// One character file or the world file, each flushed to the disk.
const prometheus::Histogram::BucketBoundaries kSaveBuckets{0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 5.0};

// The order is fixed by CountObjectsAndChunks, which counts into slots 0 to 3 by number; a new
// kind needs a slot there and in objects_.
constexpr std::array<const char*, 4> kObjectKinds{"voxel", "player", "drop", "other"};
// Must follow the order of the array from ChunkCountByState: position alone ties a count to its
// label.
constexpr std::array<const char*, 4> kChunkStates{"initial", "showing", "shown", "hiding"};

}  // namespace

ServerMetrics::ServerMetrics(prometheus::Registry& registry, NetworkManagerSandbox& session)
    : session_(session),
      players_(BuildGauge().Name("voxsand_players").Help("Players online").Register(registry).Add({})),
      connections_(
          BuildGauge().Name("voxsand_connections").Help("Open connections, logged in or not").Register(registry).Add({})),
      bytesIn_(BuildCounter()
                   .Name("voxsand_network_received_bytes_total")
                   .Help("Bytes received on the server's UDP socket")
                   .Register(registry)
                   .Add({})),
      bytesOut_(BuildCounter()
                    .Name("voxsand_network_sent_bytes_total")
                    .Help("Bytes sent on the server's UDP socket")
                    .Register(registry)
                    .Add({})),
      tick_(BuildHistogram()
                .Name("voxsand_tick_seconds")
                .Help("Work time of a server frame, without the sleep that holds the tick rate")
                .Register(registry)
                .Add({}, kTickBuckets)),
      commands_(BuildCounter()
                    .Name("voxsand_commands_total")
                    .Help("Commands from clients, by command and result (accepted or refused)")
                    .Register(registry)),
      saveFailures_(BuildCounter()
                        .Name("voxsand_save_failures_total")
                        .Help("Saves whose file was not written, by what was saved")
                        .Register(registry)),
      saveSeconds_(BuildHistogram()
                       .Name("voxsand_save_seconds")
                       .Help("Duration of the saves, by what was saved (player or world)")
                       .Register(registry)) {
  auto& objects = BuildGauge().Name("voxsand_objects").Help("Scene objects by kind").Register(registry);
  for (size_t i = 0; i < kObjectKinds.size(); ++i) objects_[i] = &objects.Add({{"kind", kObjectKinds[i]}});
  auto& chunks = BuildGauge().Name("voxsand_chunks").Help("World chunks by state").Register(registry);
  for (size_t i = 0; i < kChunkStates.size(); ++i) chunks_[i] = &chunks.Add({{"state", kChunkStates[i]}});
  // Creating the series now exports them at 0 before the first save, so a first failure shows as a
  // rise from 0 instead of a series appearing at 1.
  for (const char* what : {"player", "world"}) {
    saveFailures_.Add({{"kind", what}});
    saveSeconds_.Add({{"kind", what}}, kSaveBuckets);
  }
  session_.Server().onCommandOutcome = [this](const char* command, bool accepted) { OnCommand(command, accepted); };
  session_.onSaved = [this](std::string_view what, double seconds, bool saved) {
    const prometheus::Labels labels{{"kind", std::string(what)}};
    // Add returns the existing series when the labels are already known, so this finds the one
    // made above. A new kind would get its own series here, with the same buckets.
    saveSeconds_.Add(labels, kSaveBuckets).Observe(seconds);
    // A failed save has already been counted in the histogram, so its count covers all attempts,
    // not just the files written.
    if (!saved) saveFailures_.Add(labels).Increment();
  };
}

ServerMetrics::~ServerMetrics() {
  // Both callbacks captured this; left in place, the next command or save would call into a
  // destroyed object.
  session_.Server().onCommandOutcome = nullptr;
  session_.onSaved = nullptr;
}

void ServerMetrics::OnFrame(double workSeconds) {
  tick_.Observe(workSeconds);
  NetworkServer& server = session_.Server();
  connections_.Set(static_cast<double>(server.ConnectionCount()));
  players_.Set(static_cast<double>(session_.ServerObjects().PlayerConnectionCount()));
  // The server reports running totals but a Counter takes increments, so only the growth since the
  // last frame is added: totals of 1000 and then 1500 add 1000 and then 500.
  bytesIn_.Increment(static_cast<double>(server.WireBytesReceived() - bytesInSeen_));
  bytesOut_.Increment(static_cast<double>(server.WireBytesSent() - bytesOutSeen_));
  bytesInSeen_ = server.WireBytesReceived();
  bytesOutSeen_ = server.WireBytesSent();
  const auto now = std::chrono::steady_clock::now();
  // lastCount_ starts at the clock's epoch, so the first frame normally counts straight away.
  if (now - lastCount_ >= std::chrono::seconds(1)) {
    lastCount_ = now;
    CountObjectsAndChunks();
  }
}

void ServerMetrics::OnCommand(const char* command, bool accepted) {
  auto found = commandCounters_.find(command);
  if (found == commandCounters_.end()) {
    // Both results are registered together, so a command that was only ever accepted still exports
    // a refused series at 0. The family owns the counters, which keeps these pointers valid.
    CommandCounters counters{&commands_.Add({{"command", command}, {"result", "accepted"}}),
                             &commands_.Add({{"command", command}, {"result", "refused"}})};
    found = commandCounters_.emplace(command, counters).first;
  }
  (accepted ? found->second.accepted : found->second.refused)->Increment();
}

void ServerMetrics::CountObjectsAndChunks() {
  std::array<size_t, 4> objects{};
  // The first match wins and each object lands in exactly one slot, so the four gauges add up to
  // the number of scene objects.
  for (GameObject* object : session_.GetScene().Objects()) {
    if (object->GetComponent<Voxel>() != nullptr) {
      ++objects[0];
    } else if (object->GetComponent<Player>() != nullptr) {
      ++objects[1];
    } else if (object->GetComponent<ItemDrop>() != nullptr) {
      ++objects[2];
    } else {
      ++objects[3];
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) objects_[i]->Set(static_cast<double>(objects[i]));
  const WorldGenerator* world = session_.World();
  // Without a world the zeros are still written, so the chunk gauges drop to 0 instead of keeping
  // their last values.
  const std::array<size_t, 4> chunks = world != nullptr ? world->ChunkCountByState() : std::array<size_t, 4>{};
  for (size_t i = 0; i < chunks.size(); ++i) chunks_[i]->Set(static_cast<double>(chunks[i]));
}

}  // namespace vox
