// Replication at voxel scale: the bytes of a client's first view, the client's spawn and destroy
// of thousands of objects, and the server's per-frame Update with 20,000 objects spawned.
//
// The objects are voxel-like: a network identity, an interest component with a cheap rule (the
// connections of a shared list, as a chunk would keep them) and a behaviour whose initial state is
// two packed unsigned ints, on whole-number positions, made from 8 templates. The connection is
// the host's in-process pipe used as a remote one: everything is serialized and framed exactly as
// for ENet, and the bytes counted are those handed to the connection (before ENet's compression).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/LocalPipe.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ReplicationMessages.h"
#include "engine/net/ServerReplication.h"

namespace vox {
namespace {

// The observers of the area, kept outside the objects like a chunk's player list.
std::vector<NetConnection*> gAreaObservers;
uint64_t gRebuilds = 0;

class AreaInterest : public NetworkInterest {
 public:
  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool) override {
    ++gRebuilds;
    observers = gAreaObservers;
    return true;
  }
  bool OnCheckObserver(NetConnection&) override { return false; }
};

class VoxelHealth : public NetworkBehaviour {
 public:
  uint32_t healthMax = 0;
  uint32_t health = 0;
  bool OnSerialize(NetWriter& w, bool initial) override {
    if (!initial) return false;
    w.WritePackedU32(healthMax);
    w.WritePackedU32(health);
    return true;
  }
  void OnDeserialize(NetReader& r, bool initial) override {
    if (!initial) return;
    healthMax = r.ReadPackedU32();
    health = r.ReadPackedU32();
  }
};

constexpr uint32_t kHealthMax[8] = {100, 80, 60, 200, 120, 300, 500, 1000};

const TemplateRegistry& VoxelTemplates() {
  static const TemplateRegistry registry = [] {
    TemplateRegistry built;
    for (int i = 0; i < 8; ++i) {
      built.Register("Voxel" + std::to_string(i), [i](GameObject& object, const nlohmann::json&) {
        object.AddComponent<NetworkIdentity>();
        object.AddComponent<AreaInterest>();
        auto& health = object.AddComponent<VoxelHealth>();
        health.healthMax = health.health = kHealthMax[i];
      });
    }
    return built;
  }();
  return registry;
}

struct VoxelCell {
  glm::ivec3 position;
  int kind;
};

// Columns of a side x side area in generation order (x, then z, then down): a surface voxel whose
// kind follows a coarse biome, and under three columns in five a second one of the biome's under
// kind. 25 x 25 columns make 1,000 voxels.
std::vector<VoxelCell> VoxelArea(int side) {
  std::vector<VoxelCell> cells;
  const glm::ivec3 origin(1200, 0, -340);
  for (int x = 0; x < side; ++x) {
    for (int z = 0; z < side; ++z) {
      int height = 40 + static_cast<int>(std::lround(3.0 * std::sin(x * 0.35) + 2.0 * std::cos(z * 0.45)));
      int biome = (x / 9 + z / 13) % 4;
      cells.push_back({origin + glm::ivec3(x, height, z), biome});
      if ((x * side + z) % 5 < 3) cells.push_back({origin + glm::ivec3(x, height - 1, z), 4 + biome});
    }
  }
  return cells;
}

// A server with one ready remote connection over an in-process pipe, and optionally a client on
// the other end of it.
struct VoxelServer {
  Scene scene;
  NetworkServer server;
  ServerReplication replication{scene, server};
  std::shared_ptr<LocalPipe> pipe = std::make_shared<LocalPipe>();
  NetConnection& connection = server.AcceptLocal(pipe);

  VoxelServer() {
    scene.templates = &VoxelTemplates();
    replication.SetReady(connection);
    gAreaObservers = {&connection};
  }
  ~VoxelServer() { gAreaObservers.clear(); }

  void SpawnArea(const std::vector<VoxelCell>& cells) {
    const auto entries = VoxelTemplates().Entries();
    for (const VoxelCell& cell : cells) {
      GameObject* object = VoxelTemplates().Instantiate(scene, entries[cell.kind]->assetId, glm::vec3(cell.position));
      replication.Spawn(*object);
    }
  }
};

// Server side of a first view: 1,000 voxels spawned for one connection, framed and flushed.
void BM_FirstViewSpawns(benchmark::State& state) {
  const std::vector<VoxelCell> cells = VoxelArea(25);
  uint64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto server = std::make_unique<VoxelServer>();
    state.ResumeTiming();
    server->SpawnArea(cells);
    server->connection.Flush();
    state.PauseTiming();
    bytes = server->connection.BytesSent();
    server.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(cells.size());
  state.counters["bytes_per_object"] = static_cast<double>(bytes) / static_cast<double>(cells.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells.size()));
}
BENCHMARK(BM_FirstViewSpawns)->Unit(benchmark::kMicrosecond);

// Client side: n spawns read and their objects made, then n destroys; time per object should not
// grow with n.
void BM_ClientSpawnAndDestroy(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<VoxelCell> cells = VoxelArea(side);
  for (auto _ : state) {
    state.PauseTiming();
    auto server = std::make_unique<VoxelServer>();
    Scene clientScene;
    clientScene.templates = &VoxelTemplates();
    NetworkClient client;
    ClientReplication clientObjects(clientScene, client);
    client.onConnect = [&](NetConnection&) { clientObjects.RegisterHandlers(); };
    client.ConnectLocal(server->pipe);
    client.Poll();  // connected, handlers in place
    server->SpawnArea(cells);
    server->connection.Flush();
    state.ResumeTiming();
    client.Poll();
    state.PauseTiming();
    if (clientObjects.Objects().size() != cells.size()) state.SkipWithError("not every spawn arrived");
    for (NetworkIdentity* identity : server->replication.Spawned()) {
      DestroyMsg destroy;
      destroy.netId = identity->netId;
      server->connection.Send(destroy);
    }
    server->connection.Flush();
    state.ResumeTiming();
    client.Poll();
    clientScene.RunFrame(0.0);  // the deferred destruction
    state.PauseTiming();
    if (!clientObjects.Objects().empty()) state.SkipWithError("not every destroy arrived");
    client.Stop();
    server.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(cells.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells.size()));
}
BENCHMARK(BM_ClientSpawnAndDestroy)->Arg(16)->Arg(36)->Arg(71)->Unit(benchmark::kMicrosecond);

// One server frame's Update with 20,000 voxels spawned and observed, at 50 frames a second: the
// rebuilds due in that frame (about 20,000 / 50 with a one-second interval) and nothing dirty.
void BM_UpdateWith20000Spawned(benchmark::State& state) {
  VoxelServer server;
  std::vector<VoxelCell> cells = VoxelArea(100);  // 16,000 voxels
  std::vector<VoxelCell> more = VoxelArea(50);    // 4,000 more, 100 cells higher
  for (VoxelCell& cell : more) cell.position.y += 100;
  cells.insert(cells.end(), more.begin(), more.end());
  server.SpawnArea(cells);
  server.connection.Flush();
  server.pipe->toClient.clear();
  double now = 0.0;
  uint64_t rebuildsBefore = gRebuilds;
  for (auto _ : state) {
    now += 0.02;
    server.scene.clock.time = now;  // as the scene's frame would have advanced it
    server.replication.Update(now);
  }
  state.counters["objects"] = static_cast<double>(server.replication.Spawned().size());
  state.counters["rebuilds_per_frame"] =
      static_cast<double>(gRebuilds - rebuildsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateWith20000Spawned)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
