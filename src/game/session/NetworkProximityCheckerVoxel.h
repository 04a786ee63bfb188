#pragma once
// Interest by chunk, for voxels: a voxel is observed by exactly the players whose view square
// covers the chunk it stands in (the chunk's `players`, rebuilt every frame by the world
// generator). A voxel without a chunk is seen by nobody. A client that becomes ready gets the
// voxels around it at their next rebuild or their spawn, never at once.
#include <vector>

#include "engine/net/NetworkInterest.h"

namespace vox {

class NetworkProximityCheckerVoxel : public NetworkInterest {
 public:
  // The voxel is found among the object's components at each rebuild rather than kept: the
  // voxel template adds it last, so the search from the back ends at its first step, and the
  // component stays as small as its base.
  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial) override;
  bool OnCheckObserver(NetConnection& connection) override;
  bool ChecksReadyConnections() const override { return false; }
  // The voxels of one chunk come due together, so the chunk and its players are looked up while
  // they are in the cache.
  uint32_t RebuildGroup() const override;
};

}  // namespace vox
