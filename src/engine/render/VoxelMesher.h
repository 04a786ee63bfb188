#pragma once
// Builds the meshes of one region of voxels on the CPU: every voxel is the unit cube centred on
// its integer cell, and only the faces someone could see are emitted.
//
// A face is kept when the neighbouring cell across it
//   - is empty (air),
//   - or holds a see-through voxel (water) and this voxel is not see-through: two water cells side
//     by side share no face, stone under water keeps its top,
//   - or holds a cut-out voxel (leaves: opaque texels with holes) and this voxel is not cut-out,
//     so the ground shows through the holes of a tree while leaves hide each other's inner faces.
// An opaque neighbour hides the face. Neighbours are asked through a query, so cells outside the
// region (the next region's border) count as well.
//
// Opaque and cut-out voxels go into the opaque mesh (drawn first, with the alpha test), see-through
// ones into the translucent mesh (drawn after, blended).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace vox {

enum class VoxelSurface : uint8_t { Opaque, CutOut, SeeThrough };

struct MesherCell {
  glm::ivec3 cell{0};
  float topLayer = 0.0f;
  float sideLayer = 0.0f;
  float bottomLayer = 0.0f;
  VoxelSurface surface = VoxelSurface::Opaque;
  float crackLayer = MeshVertex::kNoCrack;
};

// The surface of the voxel on a cell, nullopt for air.
using VoxelSurfaceQuery = std::function<std::optional<VoxelSurface>(const glm::ivec3&)>;

struct RegionMesh {
  MeshData opaque;
  MeshData translucent;
};

class VoxelMesher {
 public:
  // Whether a face of a voxel with surface `self` shows against `neighbour` (nullopt: air).
  static bool FaceVisible(VoxelSurface self, std::optional<VoxelSurface> neighbour);

  // The meshes of the given cells. `neighbourAt` is asked for the six neighbours of each cell.
  static RegionMesh Build(std::span<const MesherCell> cells, const VoxelSurfaceQuery& neighbourAt);

  // Appends the four corners and two triangles of one face of the cube on `cell`; `face` is 0..5
  // for +x, -x, +y, -y, +z, -z.
  static void AppendFace(MeshData& mesh, const glm::ivec3& cell, int face, float layer, float crackLayer);

  // The offset to the neighbour across a face (0..5, as above).
  static glm::ivec3 FaceDirection(int face);
  // The direction of a face's texture "up" (its side faces stand upright).
  static glm::vec3 FaceUp(int face);
};

}  // namespace vox
