#pragma once
// Interest by chunk, for voxels: a voxel is observed by exactly the players whose view square
// covers the chunk it stands in. The chunk keeps the set of those players; a voxel without a
// chunk is seen by nobody. A client that becomes ready gets the voxels around it at their next
// rebuild or their spawn, never at once.
#include <vector>

#include "engine/net/NetworkInterest.h"

namespace vox {

class NetworkIdentity;

// What a voxel needs of its chunk: the identities of the players that cover it this frame.
class ChunkObservers {
 public:
  virtual ~ChunkObservers() = default;
  virtual const std::vector<NetworkIdentity*>& PlayerIdentities() const = 0;
};

class NetworkProximityCheckerVoxel : public NetworkInterest {
 public:
  NetworkProximityCheckerVoxel() { visRange = 0; }  // the rule does not use a range
  // Set by the chunk that creates the voxel; it never changes.
  const ChunkObservers* associatedChunk = nullptr;

  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial) override;
  bool OnCheckObserver(NetConnection& connection) override;
};

}  // namespace vox
