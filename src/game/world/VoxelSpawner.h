#pragma once
// Puts the world's voxels on the network and takes off the ones nobody can see: the voxel of a
// cell on demand, a chunk's column when it is shown, the neighbours a break uncovers and the ones
// a placement encloses. A cell is enclosed when its six neighbours all predict a solid, not
// walk-through voxel (below the bottom layer the ground encloses); an enclosed cell gets no voxel
// object. One per world generator, on the server: every operation refuses (warned) while the
// generator has no server.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "game/world/VoxelKind.h"

namespace vox {

class Voxel;
class WorldGenerator;

class VoxelSpawner {
 public:
  explicit VoxelSpawner(WorldGenerator& generator) : generator_(generator) {}

  // The voxel at the cell: the one registered there, else a new one of the predicted kind,
  // spawned on the network; nullptr for air. No enclosure test: the callers make it.
  Voxel* GenerateAt(int32_t x, int32_t y, int32_t z);
  // centre + forward, back, left, right, up, down.
  static std::array<glm::vec3, 6> DirectNeighborPositions(glm::vec3 centre);
  // Creates the voxels of the six neighbour cells that have none (after the centre became air).
  void GenerateDirectNeighbors(glm::vec3 position);
  // Destroys the neighbour voxels that a voxel at `position` now encloses.
  void DestroyOccludedNeighbors(glm::vec3 position);
  // Creates the voxels of one column that are not enclosed (a chunk's show step).
  void ShowColumn(int32_t x, int32_t z);

  // Whether each of the six neighbours predicts a solid, not walk-through voxel, checked forward,
  // back, left, right, up, then down (only above the bottom layer: below it the ground encloses).
  bool PredictOcclusionAt(int32_t x, int32_t y, int32_t z);
  bool PredictOcclusionAt(glm::vec3 position);

 private:
  // The kinds of the cells bottom..top of a column, player changes included.
  void PredictColumn(int32_t x, int32_t z, std::vector<VoxelKind>& kinds);

  WorldGenerator& generator_;
  std::array<std::vector<VoxelKind>, 5> columnScratch_;
};

}  // namespace vox
