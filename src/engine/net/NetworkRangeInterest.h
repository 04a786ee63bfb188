#pragma once
// Interest by distance: the settings of a range rule, and its check for a connection that just
// became ready. A derived class rebuilds the set by its own measure of the range; this one's
// rebuild is the layer's default rule.
#include <cstdint>

#include "engine/net/NetworkInterest.h"

namespace vox {

enum class CheckMethod : uint8_t { Physics3D, Physics2D };

class NetworkRangeInterest : public NetworkInterest {
 public:
  int visRange = 10;
  CheckMethod checkMethod = CheckMethod::Physics3D;
  bool forceHidden = false;

  // False when force hidden, else whether that connection's player object is closer than
  // visRange.
  bool OnCheckObserver(NetConnection& connection) override;
};

}  // namespace vox
