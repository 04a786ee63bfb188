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
// A body is judged by its upright centre line (BodyLine), the way the world's own rules give a
// body room: a new character is put in a column whose cells above the feet are air, and the bots'
// walker keeps the column of its centre clear, so the side of its capsule may reach into the wall
// beside it as it walks along it or steps down past a ledge. The line counts where it passes
// through the inside of the solid: touching a face does not (feet on a top face, a head under a
// ceiling, a line on the face of a wall).
#include <cstdint>
#include <optional>

#include "game/world/Terrain.h"

namespace vox {

class Scene;
class WorldGenerator;
class WorldRegistry;

// A vertical line at (x, z) from `bottom` to `top`.
struct BodyLine {
  double x = 0.0;
  double z = 0.0;
  double bottom = 0.0;
  double top = 0.0;
};

class SolidCells {
 public:
  // The scene's registry and, when it runs a server, its world generator.
  explicit SolidCells(Scene& scene);

  // Whether a body may not stand in the cell.
  bool IsSolid(const CellKey& cell) const;

  // A solid cell the line passes through the inside of, nullopt when it passes through none. On
  // a face between columns the line is inside only where the cells of both (of all four, on an
  // edge) are solid. A line that is not finite or lies beyond the 32-bit cells is never clear:
  // the answer is then its lowest cell clamped into that range.
  std::optional<CellKey> SolidCellOn(const BodyLine& line) const;

 private:
  const WorldRegistry& registry_;
  WorldGenerator* generator_;
};

}  // namespace vox
