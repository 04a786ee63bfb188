#pragma once
// What the objects of one scene know of the world: every live voxel by its cell, every live chunk
// by its position, and the scene's world generator when the scene runs a server. One registry per
// scene (Scene::Service), so a process with several scenes (a bot process, a loopback test) keeps
// their worlds apart. An entry is removed only by the object it names.
#include <cstdint>

#include "engine/core/FlatHashMap.h"
#include "engine/core/FlatIndex.h"
#include "engine/core/Scene.h"
#include "game/world/CellOfVoxel.h"
#include "game/world/Terrain.h"
#include "game/world/VoxelChangeLog.h"

namespace vox {

class Voxel;
class Chunk;
class WorldGenerator;

struct ChunkKey {
  int32_t x = 0;
  int32_t z = 0;
  friend bool operator==(const ChunkKey&, const ChunkKey&) = default;
};
struct ChunkKeyHash {
  size_t operator()(const ChunkKey& k) const {
    uint64_t h = static_cast<uint32_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(k.z) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

class WorldRegistry {
 public:
  // The scene's registry, made on first use. Voxels look it up instead of keeping a pointer each.
  static WorldRegistry& Of(Scene& scene) { return scene.Service<WorldRegistry>(); }

  // Every live voxel of this scene by its cell (on a client: the voxels it was sent). A flat index
  // keyed by each voxel's own cell: the chunk show and the structure fit ask it for many cells
  // per column, and a slot costs one pointer.
  FlatIndex<Voxel, CellOfVoxel, CellKeyHash> voxels;
  // Where voxels came, went or changed their crack picture, while a view listens.
  VoxelChangeLog changes;
  using ChunkMap = FlatHashMap<ChunkKey, Chunk*, ChunkKeyHash>;
  // Server: the live chunks by chunk position.
  const ChunkMap& Chunks() const { return chunks_; }
  void AddChunk(const ChunkKey& key, Chunk& chunk) {
    chunks_[key] = &chunk;
    lastFound_ = {};
  }
  // Removes the chunk at `key` if it is this one.
  void RemoveChunk(const ChunkKey& key, const Chunk& chunk) {
    auto it = chunks_.find(key);
    if (it != chunks_.end() && it->second == &chunk) chunks_.erase(key);
    lastFound_ = {};
  }
  void ClearChunks() {
    chunks_.clear();
    lastFound_ = {};
  }
  // Server: how many chunks have gone so far (the generator trims its memo after they go).
  uint64_t chunksDestroyed = 0;
  // Server: how many of them went while players still had them in view (the generator then
  // rebuilds every chunk's players instead of only the squares that moved).
  uint64_t occupiedChunksDestroyed = 0;
  // Server: hides started so far; the next one's delay in its stagger follows from it.
  uint64_t hidesStarted = 0;
  // Server: the chunks whose FrameStep is due in the generator's next pass (Chunk::QueueStep).
  std::vector<Chunk*> chunksToStep;
  // Server: the live voxels that their chunk may not know of, by chunk key: made while no chunk
  // was there, or while their chunk was hiding (its hide may have passed their column). A chunk
  // made where some are looks at every height of its columns when it hides (Chunk::NoteVoxel).
  FlatHashMap<ChunkKey, uint32_t, ChunkKeyHash> strayVoxels;
  // Server: the one generator of this scene's world; nullptr where no server runs.
  WorldGenerator* generator = nullptr;

  Voxel* VoxelAt(const CellKey& cell) const { return voxels.find(cell); }
  // The highest voxel of `cell`'s column from `cell` down to height `bottom`, both included;
  // nullptr when that stretch holds none (a client not yet sent the ground under a player).
  Voxel* HighestVoxelFrom(CellKey cell, int32_t bottom) const {
    for (; cell.y >= bottom; --cell.y) {
      if (Voxel* voxel = VoxelAt(cell)) return voxel;
    }
    return nullptr;
  }
  // The chunk at `key`, or nullptr. Every voxel's observer rebuild asks, and the voxels of one
  // chunk are rebuilt one after another, so the last answer is kept.
  Chunk* ChunkAt(const ChunkKey& key) const {
    if (lastFound_.chunk != nullptr && lastFound_.key == key) return lastFound_.chunk;
    auto it = chunks_.find(key);
    if (it == chunks_.end()) return nullptr;
    lastFound_ = {key, it->second};
    return it->second;
  }

 private:
  struct Found {
    ChunkKey key;
    Chunk* chunk = nullptr;
  };
  ChunkMap chunks_;
  mutable Found lastFound_;  // forgotten whenever a chunk comes or goes
};

}  // namespace vox
