#pragma once
// The cells where a voxel came, went or changed its crack picture since the last drain, for a
// view that keeps pictures of the voxels (the client's world meshes). Nothing is kept until a
// listener asks for it, so a server, where nobody draws, never grows it. A cell may be listed
// more than once; the listener reads the voxel registry for what stands there now.
#include <vector>

#include "game/world/CellKey.h"

namespace vox {

class VoxelChangeLog {
 public:
  // Starts or stops keeping changes; stopping forgets what was kept.
  void Listen(bool on) {
    listening_ = on;
    if (!on) cells_.clear();
  }
  bool Listening() const { return listening_; }

  void Note(const CellKey& cell) {
    if (listening_) cells_.push_back(cell);
  }
  // The cells noted since the last drain, oldest first; the log is empty afterwards.
  std::vector<CellKey> Drain() {
    std::vector<CellKey> drained;
    drained.swap(cells_);
    return drained;
  }

 private:
  bool listening_ = false;
  std::vector<CellKey> cells_;
};

}  // namespace vox
