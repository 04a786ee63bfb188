#pragma once
// Interest management: which connections observe an object. The layer keeps each spawned object's
// observer set and asks the object's interest component to rebuild it when the object is spawned
// (initial) and every rebuild interval after; a connection that joins the set gets a spawn, one
// that leaves gets a destroy. An object without an interest component, or whose component does not
// handle the rebuild, is observed by every ready connection.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetConnection.h"

namespace vox {

// One byte: it sits with forceHidden in the padding after the base, which keeps a voxel's interest
// component, one of tens of thousands, a size class smaller.
enum class CheckMethod : uint8_t { Physics3D, Physics2D };

class NetworkInterest : public Component {
 public:
  int visRange = 10;
  float visUpdateInterval = 1.0f;
  CheckMethod checkMethod = CheckMethod::Physics3D;
  bool forceHidden = false;

  // Fills the empty set; true when the set is final, false to use the default rule.
  virtual bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial);
  // Whether a connection that just became ready starts observing at once: false when force hidden,
  // else whether that connection's player object is closer than visRange.
  virtual bool OnCheckObserver(NetConnection& connection);
  // Objects that name the same group come due for their periodic rebuilds in the same frame,
  // whenever each was spawned, so that a rule that reads state shared by the group finds it in
  // the cache for all but the first. 0, the default, is no group: the net id spreads the object
  // over the interval.
  virtual uint32_t RebuildGroup() const { return 0; }
};

}  // namespace vox
