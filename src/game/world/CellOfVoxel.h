#pragma once
// The key of the registry's flat index of voxels: a voxel's own cell, so a slot costs one pointer
// and the cell is not stored twice. Declared apart from Voxel, which includes the registry; the
// call is defined in Voxel.cpp, beside the cell it reads.
#include "game/world/Terrain.h"

namespace vox {

class Voxel;

struct CellOfVoxel {
  const CellKey& operator()(const Voxel& voxel) const;
};

}  // namespace vox
