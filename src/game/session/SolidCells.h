#pragma once
// The cells of a scene's world that a body may not stand in, as the server knows them: the test
// of where an owner's move puts its player.
//
// A cell is solid when the voxel registered there has a collider that is not a trigger and is not
// walk-through (water is neither solid nor refused). A cell without a live voxel object is judged
// by the world's rule when the scene has a world generator (a server): the ground under the
// surface has no voxel objects (only cells next to air are shown), so without the rule a body
// sunk a few units into the ground would stand among no voxels at all. Below the bottom layer the
// ground counts as solid, as the world treats it. Without a generator only the voxel objects count.
//
// A body is judged as the upright capsule it is (BodyCapsule): it is inside the solid where the
// capsule overlaps the inside of a solid cell. Touching a face does not count (feet on a top face,
// a head under a ceiling, a side against a wall), and the capsule's round ends and sides pass a
// block's edge or corner that its bounding box would meet. A capsule of radius 0 is its centre
// line; on a face between columns that line is inside only where the cells of both (of all four,
// on an edge) are solid.
#include <cstdint>
#include <optional>

#include "game/world/Terrain.h"

namespace vox {

class Scene;
class WorldGenerator;
class WorldRegistry;

// An upright capsule: the points within `radius` of the vertical segment at (x, z) from `bottom`
// to `top` (its core; the capsule reaches `radius` below and above it). A negative radius counts
// as 0.
struct BodyCapsule {
  double x = 0.0;
  double z = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  double radius = 0.0;
};

class SolidCells {
 public:
  // The scene's registry and, when it runs a server, its world generator.
  explicit SolidCells(Scene& scene);

  // Whether a body may not stand in the cell.
  bool IsSolid(const CellKey& cell) const;

  // A solid cell whose inside the capsule overlaps, nullopt when it overlaps none. A capsule that
  // is not finite or reaches beyond the 32-bit cells is never clear: the answer is then the cell
  // of its core's bottom clamped into that range.
  std::optional<CellKey> SolidCellIn(const BodyCapsule& body) const;

 private:
  const WorldRegistry& registry_;
  WorldGenerator* generator_;
};

}  // namespace vox
