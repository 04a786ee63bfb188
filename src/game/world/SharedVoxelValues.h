#pragma once
// The authored values that every voxel of one template shares. A voxel keeps only the number of
// its set in a table of the process, so tens of thousands of voxels do not each carry them.
#include <cstdint>

namespace vox {

struct SharedVoxelValues {
  // Seconds without a hit after which a damaged voxel heals whole.
  float recoverAfter = 1.0f;
  // Number of crack pictures; the most damaged is 0.
  int32_t crackTextureCount = 10;
  // Asset id of the drop template, 0 for none.
  uint32_t itemDrop = 0;
  // A walk-through voxel (its collider is a trigger): never hides neighbours, carries no structure.
  bool walkThrough = false;

  friend bool operator==(const SharedVoxelValues&, const SharedVoxelValues&) = default;

  // The number of these values in the process's table, added unless an equal set is there
  // already (templates registered again, as tests do, add nothing). Number 0 is the defaults
  // above. Main thread only, like the templates.
  static uint32_t Intern(const SharedVoxelValues& values);
  // The values of a number that Intern gave (or 0); they never change or move.
  static const SharedVoxelValues& Get(uint32_t number);
};

}  // namespace vox
