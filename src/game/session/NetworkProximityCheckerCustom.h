#pragma once
// Interest by range: an object is observed by the owners of every player collider within
// visRange of it (measured to the nearest point of the collider). Force hidden: only its own
// owner observes it.
#include "engine/net/NetworkRangeInterest.h"

namespace vox {

class NetworkProximityCheckerCustom : public NetworkRangeInterest {
 public:
  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool initial) override;
};

}  // namespace vox
