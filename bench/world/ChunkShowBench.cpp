// The server's cost of the world: showing one chunk of 5 x 5 columns (predicting its cells,
// creating and registering the voxel objects that are not enclosed, spawning them on the network,
// trying the structures on every column), the memory each voxel object takes and the periodic
// rebuild of a voxel's observers (finding its chunk). The world is the
// authored one (seed, templates, trees), far from the origin so that every chunk is new land.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/core/Assets.h"
#include "engine/net/NetworkManager.h"
#include "game/session/GameTemplates.h"
#include "game/session/NetworkProximityCheckerVoxel.h"
#include "game/session/WorldAssets.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

// Live heap bytes, counted at every operator new and delete of this program as the allocator
// hands them out (usable size plus the chunk's 8-byte header). mallinfo2 would count what the
// allocator keeps cached for reuse as used, so its figure would move with whatever ran before in
// the same process; this one does not.
namespace {
std::atomic<int64_t> liveHeapBytes{0};

int64_t HeapCost(void* block) { return static_cast<int64_t>(malloc_usable_size(block)) + 8; }

void* CountedAlloc(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  liveHeapBytes.fetch_add(HeapCost(block), std::memory_order_relaxed);
  return block;
}

void CountedFree(void* block) {
  if (block == nullptr) return;
  liveHeapBytes.fetch_sub(HeapCost(block), std::memory_order_relaxed);
  std::free(block);
}
}  // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, size_t) noexcept { CountedFree(block); }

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
    world->Structures().spawn = AuthoredStructures(*scene.templates).spawn;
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
      for (auto& [key, chunk] : WorldRegistry::Of(bench.scene).Chunks()) bench.scene.Destroy(chunk->Object());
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
    int64_t before = liveHeapBytes.load();
    size_t voxelsBefore = WorldRegistry::Of(bench->scene).voxels.size();
    for (int32_t i = 0; i < 400; ++i) bench->Show(1000 + (i % 20) * 5, 1000 + (i / 20) * 5);
    int64_t after = liveHeapBytes.load();
    size_t voxels = WorldRegistry::Of(bench->scene).voxels.size() - voxelsBefore;
    state.counters["voxels"] = static_cast<double>(voxels);
    state.counters["bytes/voxel"] = static_cast<double>(after - before) / static_cast<double>(voxels);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MemoryPerVoxel)->Iterations(1)->Unit(benchmark::kMillisecond);

// One observer rebuild of a voxel: what the replication's schedule asks of every voxel once per
// visUpdateInterval (the voxel's chunk found from its position; no player in the chunks).
void BM_VoxelObserverRebuild(benchmark::State& state) {
  BenchWorld bench;
  for (int32_t i = 0; i < 400; ++i) bench.Show(1000 + (i % 20) * 5, 1000 + (i / 20) * 5);
  std::vector<NetworkInterest*> interests;
  for (GameObject* object : bench.scene.Objects()) {
    if (auto* interest = object->GetComponent<NetworkProximityCheckerVoxel>()) interests.push_back(interest);
  }
  std::vector<NetConnection*> observers;
  for (auto _ : state) {
    for (NetworkInterest* interest : interests) {
      observers.clear();
      benchmark::DoNotOptimize(interest->OnRebuildObservers(observers, false));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(interests.size()));
}
BENCHMARK(BM_VoxelObserverRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
