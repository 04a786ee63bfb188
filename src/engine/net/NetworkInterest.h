#pragma once
// Interest management: which connections observe an object. The layer keeps each spawned object's
// observer set and asks the object's interest component to rebuild it when the object is spawned
// (initial) and every rebuild interval after; a connection that joins the set gets a spawn, one
// that leaves gets a destroy. An object without an interest component, or whose component does not
// handle the rebuild, is observed by every ready connection.
//
// This base holds only what the layer reads of every interest component, the rebuild interval:
// a rule that needs no range (a voxel's, by chunk; one of tens of thousands) stays that small.
// Interest by distance is NetworkRangeInterest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetConnection.h"

namespace vox {

class NetworkInterest : public Component {
 public:
  float visUpdateInterval = 1.0f;

  // Fills the empty set; true when the set is final, false to use the default rule.
  virtual bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial);
  // Whether a connection that just became ready starts observing at once.
  virtual bool OnCheckObserver(NetConnection& connection) = 0;
  // False for a rule whose OnCheckObserver never answers true: a connection that becomes ready
  // then skips the object without asking, so a login does not walk a world of such objects.
  virtual bool ChecksReadyConnections() const { return true; }
  // Objects that name the same group come due for their periodic rebuilds in the same frame,
  // whenever each was spawned, so that a rule that reads state shared by the group finds it in
  // the cache for all but the first. 0, the default, is no group: the net id spreads the object
  // over the interval.
  virtual uint32_t RebuildGroup() const { return 0; }
};

}  // namespace vox
