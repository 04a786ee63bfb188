#pragma once
// Interest by chunk, for voxels: a voxel is observed by exactly the players whose view square
// covers the chunk it stands in (the chunk's `players`, rebuilt every frame by the world
// generator). A voxel without a chunk is seen by nobody. A client that becomes ready gets the
// voxels around it at their next rebuild or their spawn, never at once.
#include <vector>

#include "engine/net/NetworkInterest.h"

namespace vox {

class Voxel;

class NetworkProximityCheckerVoxel : public NetworkInterest {
 public:
  NetworkProximityCheckerVoxel() { visRange = 0; }  // the rule does not use a range

  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial) override;
  bool OnCheckObserver(NetConnection& connection) override;
  // The voxel of this object, set by the template that builds both, so the rebuild does not look
  // for it among the components.
  void Bind(Voxel& voxel) { voxel_ = &voxel; }

 private:
  // Else found at the first rebuild (the voxel is added after this component).
  Voxel* voxel_ = nullptr;
};

}  // namespace vox
