// The server's cost of the world: showing one chunk of 5 x 5 columns (predicting its cells,
// creating and registering the voxel objects that are not enclosed, spawning them on the network,
// trying the structures on every column) and the memory each voxel object takes. The world is the
// authored one (seed, templates, trees), far from the origin so that every chunk is new land.
#include <malloc.h>

#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/core/Assets.h"
#include "engine/net/NetworkManager.h"
#include "game/session/GameTemplates.h"
#include "game/session/WorldAssets.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

namespace vox {
namespace {

// A server scene with the authored world generator and no clients.
struct BenchWorld {
  Scene scene;
  Tuning tuning;
  NetworkManager* manager = nullptr;
  WorldGenerator* world = nullptr;

  BenchWorld() {
    tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
    scene.tuning = &tuning;
    scene.templates = &GameTemplates();
    manager = &scene.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager->networkPort = 0;
    if (!manager->StartServer()) std::abort();
    world = &scene.CreateObject("WorldGenerator").AddComponent<WorldGenerator>();
    world->Configure(tuning);
    std::vector<const TemplateRegistry::Entry*> voxels;
    for (const TemplateRegistry::Entry* entry : scene.templates->Entries()) {
      if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
    }
    world->FillCatalogue(voxels);
    world->structures = AuthoredStructures(*scene.templates).spawn;
    world->AttachServer(&manager->ServerObjects());
  }

  // A chunk, shown at once; its neighbours exist too so that trees near its edges may fit.
  Chunk& Show(int32_t x, int32_t z) {
    GameObject& object = scene.CreateObject("Chunk");
    object.transform.position = glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
    Chunk& chunk = object.AddComponent<Chunk>();
    chunk.Attach(*world);
    chunk.ShowVoxels(0);
    return chunk;
  }
};

void BM_ShowChunk(benchmark::State& state) {
  BenchWorld bench;
  int32_t x = 100000;
  size_t voxels = 0;
  int64_t chunks = 0;
  for (auto _ : state) {
    bench.Show(x, 100000);
    x += 5;
    ++chunks;
    if (chunks % 200 == 0) {
      // Let the shown chunks go, outside the timing, so memory stays flat.
      state.PauseTiming();
      voxels += WorldRegistry::Of(bench.scene).voxels.size();
      bench.manager->ServerObjects().Reset();
      for (auto& [key, chunk] : WorldRegistry::Of(bench.scene).chunks) bench.scene.Destroy(chunk->Object());
      bench.scene.RunFrame(0.0);
      state.ResumeTiming();
    }
  }
  voxels += WorldRegistry::Of(bench.scene).voxels.size();
  state.counters["voxels/chunk"] = static_cast<double>(voxels) / static_cast<double>(chunks);
  state.counters["chunks/s"] = benchmark::Counter(static_cast<double>(chunks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShowChunk)->Unit(benchmark::kMicrosecond);

// Heap bytes per live voxel object: everything the server keeps for it (object, components,
// registry entries, grid entry, replication entries), measured as the heap's growth over many.
void BM_MemoryPerVoxel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<BenchWorld>();
    bench->Show(0, 0);  // first-use allocations (pools, tables) out of the measurement
    state.ResumeTiming();
    size_t before = mallinfo2().uordblks;
    size_t voxelsBefore = WorldRegistry::Of(bench->scene).voxels.size();
    for (int32_t i = 0; i < 400; ++i) bench->Show(1000 + (i % 20) * 5, 1000 + (i / 20) * 5);
    size_t after = mallinfo2().uordblks;
    size_t voxels = WorldRegistry::Of(bench->scene).voxels.size() - voxelsBefore;
    state.counters["voxels"] = static_cast<double>(voxels);
    state.counters["bytes/voxel"] = static_cast<double>(after - before) / static_cast<double>(voxels);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MemoryPerVoxel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vox
