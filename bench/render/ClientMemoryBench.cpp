// What a client keeps in memory for each voxel it observes: a server and one client in this
// process over real UDP on 127.0.0.1, the client logged in on the authored start area with a view
// of VIEW x VIEW chunks (default 5). Once the number of voxels it holds has stayed the same for a
// second, the client's meshes of its world are built as its window builds them. Prints one JSON
// line.
//
//   ./build/release/bench/client_memory_bench [VIEW]
//
// Every operator new of this program is tagged with who asked: the client scene's frames (its
// voxel objects, their registry entries, its replication tables), the meshing, or anything else
// (the server, the start). A block costs what the allocator hands out for it (the request plus
// its 8-byte header, rounded up to 16, at least 32 bytes), and is taken off its own tag when it
// goes, whoever frees it. The client's figure is its growth from the last frame before its first
// voxel (the connection and the login already made) to the end, so it includes its player object.
// The mesh data is also counted from the meshes themselves (vector capacities), and the GPU's
// share is the bytes an upload sends (vector sizes).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"
#include "game/view/VoxelLooks.h"
#include "game/view/WorldMeshes.h"
#include "game/world/WorldRegistry.h"
#include "support/LoopbackSession.h"

namespace {

enum Owner : uint8_t { kOther, kClient, kMeshes, kOwners };
constexpr size_t kHeader = 16;       // in front of every block: who asked, and the request
constexpr size_t kSizeClasses = 512;  // 16-byte classes up to 8 KiB; larger blocks share the last

struct Tally {
  int64_t live = 0;
  std::array<int64_t, kSizeClasses> liveByClass{};  // blocks, by their size class
};
Owner currentOwner = kOther;
std::array<Tally, kOwners> tallies;

struct BlockHeader {
  size_t size;
  Owner owner;
};

size_t ChunkCost(size_t size) {
  const size_t cost = (size + 8 + 15) & ~size_t{15};
  return cost < 32 ? 32 : cost;
}
size_t SizeClass(size_t cost) { return std::min(cost / 16, kSizeClasses - 1); }

void Count(const BlockHeader& header, int sign) {
  Tally& tally = tallies[header.owner];
  const size_t cost = ChunkCost(header.size);
  tally.live += sign * static_cast<int64_t>(cost);
  tally.liveByClass[SizeClass(cost)] += sign;
}

void* TaggedAlloc(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  auto* header = reinterpret_cast<BlockHeader*>(block);
  header->size = size;
  header->owner = currentOwner;
  Count(*header, +1);
  return block + kHeader;
}

void TaggedFree(void* pointer) {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  Count(*reinterpret_cast<BlockHeader*>(block), -1);
  std::free(block);
}

// Runs `work` with its allocations tagged `owner`.
template <typename Work>
void As(Owner owner, Work&& work) {
  const Owner outer = currentOwner;
  currentOwner = owner;
  work();
  currentOwner = outer;
}

}  // namespace

void* operator new(size_t size) { return TaggedAlloc(size); }
void* operator new[](size_t size) { return TaggedAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return TaggedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { TaggedFree(block); }
void operator delete[](void* block) noexcept { TaggedFree(block); }
void operator delete(void* block, size_t) noexcept { TaggedFree(block); }
void operator delete[](void* block, size_t) noexcept { TaggedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { TaggedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { TaggedFree(block); }

int main(int argc, char** argv) {
  using namespace vox;
  const std::string view = argc > 1 ? argv[1] : "5";
  spdlog::set_level(spdlog::level::warn);
  const auto dataDir = std::filesystem::temp_directory_path() / ("voxsand-client-memory-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  tuning.Set("viewRangeInChunks", view);

  Scene serverScene;
  NetworkManagerSandbox* started = bench::StartLoopbackServer(serverScene, tuning, dataDir);
  if (started == nullptr) return 1;
  NetworkManagerSandbox& server = *started;

  Scene clientScene;
  NetworkManagerSandbox* client = nullptr;
  As(kClient, [&] { client = &bench::MakeLoopbackClient(clientScene, tuning, dataDir, server); });
  if (!client->StartClient()) return 1;

  WorldRegistry& held = WorldRegistry::Of(clientScene);
  int64_t clientBeforeVoxels = tallies[kClient].live;
  size_t lastCount = 0;
  int stableFrames = 0;
  for (int frame = 0; frame < 3000 && stableFrames < 50; ++frame) {
    serverScene.RunFrame(0.02);
    As(kClient, [&] { clientScene.RunFrame(0.02); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t count = held.voxels.size();
    if (count == 0) clientBeforeVoxels = tallies[kClient].live;
    stableFrames = count > 0 && count == lastCount ? stableFrames + 1 : 0;
    lastCount = count;
  }
  const int64_t clientBytes = tallies[kClient].live - clientBeforeVoxels;

  const VoxelLooks looks = VoxelLooks::FromTextures(AssetsDir() / "textures");
  std::unique_ptr<WorldMeshes> meshes;
  As(kMeshes, [&] {
    meshes = std::make_unique<WorldMeshes>(held, looks, tuning.GetInt("Chunk.sizeXZ"), tuning.GetInt("Render.chunksPerRegion"));
    meshes->Start();
    meshes->Update();
  });
  size_t meshCapacityBytes = 0;
  size_t gpuBytes = 0;
  size_t regionCells = 0;
  for (const auto& [key, region] : meshes->Regions()) {
    regionCells += region.cells.size();
    for (const MeshData* mesh : {&region.mesh.opaque, &region.mesh.translucent}) {
      meshCapacityBytes += mesh->vertices.capacity() * sizeof(MeshVertex) + mesh->indices.capacity() * sizeof(uint32_t);
      gpuBytes += mesh->vertices.size() * sizeof(MeshVertex) + mesh->indices.size() * sizeof(uint32_t);
    }
  }
  const int64_t meshBytes = tallies[kMeshes].live;
  const double voxels = static_cast<double>(lastCount);

  // The client's blocks that about every voxel has one or more of: the voxel object's block and
  // the tables' entries show here; smaller counts are the player, tables and buffers.
  std::string classes;
  for (size_t i = 0; i < kSizeClasses; ++i) {
    const int64_t blocks = tallies[kClient].liveByClass[i];
    if (static_cast<double>(blocks) < 0.5 * voxels) continue;
    classes += (classes.empty() ? "" : ",") + std::string("\"") + std::to_string(i * 16) + "\":" + std::to_string(blocks);
  }
  std::printf(
      "{\"view\":%s,\"voxels\":%zu,\"regions\":%zu,\"client_bytes_per_voxel\":%.1f,\"mesh_heap_bytes_per_voxel\":%.1f,"
      "\"mesh_data_bytes_per_voxel\":%.1f,\"mesh_cells_bytes_per_voxel\":%.1f,\"gpu_bytes_per_voxel\":%.1f,"
      "\"total_bytes_per_voxel\":%.1f,\"client_blocks_by_size\":{%s}}\n",
      view.c_str(), lastCount, meshes->Regions().size(), clientBytes / voxels, meshBytes / voxels,
      meshCapacityBytes / voxels, (static_cast<double>(meshBytes) - static_cast<double>(meshCapacityBytes)) / voxels,
      gpuBytes / voxels, (clientBytes + meshBytes + static_cast<double>(gpuBytes)) / voxels, classes.c_str());
  std::fprintf(stderr, "region cells %zu of %zu voxels\n", regionCells, lastCount);
  meshes.reset();
  client->StopClient();
  server.StopServer();
  std::filesystem::remove_all(dataDir);
  return 0;
}
