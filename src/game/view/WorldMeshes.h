#pragma once
// The client's meshes of its world, one pair (opaque, translucent) per region of chunksPerRegion x
// chunksPerRegion chunks, built on the CPU from the scene's voxel registry.
//
// While started, it listens to the registry's change log; each Update drains it and rebuilds only
// the regions where a voxel came, went or changed its crack, plus the neighbouring region when the
// changed cell lies on a region's border (a face of the neighbour's voxel appears or goes). Start
// takes in every voxel already there. Regions follow the chunk grid: a region holds whole chunks.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/VoxelMesher.h"
#include "game/view/VoxelLooks.h"
#include "game/world/CellKey.h"

namespace vox {

class WorldRegistry;
class Voxel;

struct RegionKey {
  int32_t x = 0;
  int32_t z = 0;
  friend bool operator==(const RegionKey&, const RegionKey&) = default;
};
struct RegionKeyHash {
  size_t operator()(const RegionKey& k) const {
    return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(k.x)) << 32) ^ static_cast<uint32_t>(k.z)) *
           0x9E3779B97F4A7C15ull;
  }
};

struct WorldRegion {
  std::unordered_set<CellKey, CellKeyHash> cells;  // the voxels standing in the region
  RegionMesh mesh;
  glm::vec3 min{0.0f};  // bounds of the region's voxels
  glm::vec3 max{0.0f};
};

class WorldMeshes {
 public:
  // `chunkSize`: the chunks' width in columns (odd); a region is chunksPerRegion chunks wide.
  WorldMeshes(WorldRegistry& registry, const VoxelLooks& looks, int chunkSize, int chunksPerRegion);
  ~WorldMeshes();
  WorldMeshes(const WorldMeshes&) = delete;
  WorldMeshes& operator=(const WorldMeshes&) = delete;

  // Starts listening and marks every voxel already registered; Stop ends listening.
  void Start();
  void Stop();

  // Drains the change log and rebuilds the regions it touched; returns the regions rebuilt (a
  // region left without voxels is rebuilt empty and then forgotten).
  std::vector<RegionKey> Update();

  // The region a cell belongs to.
  RegionKey RegionOf(const CellKey& cell) const;
  const std::unordered_map<RegionKey, WorldRegion, RegionKeyHash>& Regions() const { return regions_; }

 private:
  void Note(const CellKey& cell, std::unordered_set<RegionKey, RegionKeyHash>& dirty);
  void Rebuild(const RegionKey& key, WorldRegion& region);
  std::optional<VoxelSurface> SurfaceAt(const CellKey& cell) const;
  const KindLook& LookOf(const Voxel& voxel) const;

  WorldRegistry& registry_;
  const VoxelLooks& looks_;
  int regionSize_;  // columns
  int offset_;      // half a chunk: the chunk at 0 starts at -offset_
  std::unordered_map<RegionKey, WorldRegion, RegionKeyHash> regions_;
  // A tag's text is shared by every object with that tag, so its address finds its kind.
  mutable std::unordered_map<const void*, VoxelKind> kindByTag_;
  bool started_ = false;
};

}  // namespace vox
