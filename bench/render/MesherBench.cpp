// The client's cost of meshing its world, on the CPU (no GL): building every region of a 5 x 5
// chunk view of the authored world at once (what a client does when it first sees the world), and
// rebuilding the one region of a voxel that changed (a hit's crack, a break, a placement).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkManager.h"
#include "game/session/GameTemplates.h"
#include "game/session/WorldAssets.h"
#include "game/view/VoxelLooks.h"
#include "game/view/WorldMeshes.h"
#include "game/world/Chunk.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"

namespace vox {
namespace {

// A server scene of the authored world with view x view chunks shown around the origin: the
// voxels a client in the middle of them would have.
struct MeshedWorld {
  Scene scene;
  Tuning tuning;
  VoxelLooks looks = VoxelLooks::FromTextures(AssetsDir() / "textures");
  int chunkSize = 5;

  explicit MeshedWorld(int view) {
    tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
    scene.tuning = &tuning;
    scene.templates = &GameTemplates();
    NetworkManager& manager = scene.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager.networkPort = 0;
    if (!manager.StartServer()) std::abort();
    WorldGenerator& world = scene.CreateObject("WorldGenerator").AddComponent<WorldGenerator>();
    world.Configure(tuning);
    std::vector<const TemplateRegistry::Entry*> voxels;
    for (const TemplateRegistry::Entry* entry : scene.templates->Entries()) {
      if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
    }
    world.FillCatalogue(voxels);
    world.Structures().spawn = AuthoredStructures(*scene.templates).spawn;
    world.AttachServer(&manager.ServerObjects());
    chunkSize = tuning.GetInt("Chunk.sizeXZ");
    for (int cx = -(view / 2); cx <= view / 2; ++cx) {
      for (int cz = -(view / 2); cz <= view / 2; ++cz) {
        GameObject& object = scene.CreateObject("Chunk");
        object.transform.position = glm::vec3(static_cast<float>(cx * chunkSize), 0.0f, static_cast<float>(cz * chunkSize));
        Chunk& chunk = object.AddComponent<Chunk>();
        chunk.Attach(world);
        chunk.ShowVoxels(0);
      }
    }
  }
};

void BM_MeshWholeView(benchmark::State& state) {
  MeshedWorld world(static_cast<int>(state.range(0)));
  WorldRegistry& registry = WorldRegistry::Of(world.scene);
  size_t regions = 0;
  for (auto _ : state) {
    WorldMeshes meshes(registry, world.looks, world.chunkSize, world.tuning.GetInt("Render.chunksPerRegion"));
    meshes.Start();
    regions = meshes.Update().size();
    benchmark::DoNotOptimize(meshes.Regions());
  }
  state.counters["regions"] = static_cast<double>(regions);
  state.counters["voxels"] = static_cast<double>(registry.voxels.size());
}
BENCHMARK(BM_MeshWholeView)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_RemeshOneRegionAfterOneVoxelChanged(benchmark::State& state) {
  MeshedWorld world(5);
  WorldRegistry& registry = WorldRegistry::Of(world.scene);
  WorldMeshes meshes(registry, world.looks, world.chunkSize, world.tuning.GetInt("Render.chunksPerRegion"));
  meshes.Start();
  meshes.Update();
  // The highest voxel of the column at the origin: the one a player in the middle would hit.
  CellKey cell{0, 0, 0};
  for (int y = world.tuning.GetInt("WorldGenerator.top"); y >= world.tuning.GetInt("WorldGenerator.bottom"); --y) {
    if (registry.VoxelAt(CellKey{0, y, 0}) != nullptr) {
      cell = CellKey{0, y, 0};
      break;
    }
  }
  size_t faces = 0;
  for (auto _ : state) {
    registry.changes.Note(cell);
    if (meshes.Update().size() != 1) state.SkipWithError("more than the one region was rebuilt");
  }
  const WorldRegion& region = meshes.Regions().at(meshes.RegionOf(cell));
  faces = region.mesh.opaque.indices.size() / 6 + region.mesh.translucent.indices.size() / 6;
  state.counters["faces"] = static_cast<double>(faces);
  state.counters["cells"] = static_cast<double>(region.cells.size());
}
BENCHMARK(BM_RemeshOneRegionAfterOneVoxelChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
