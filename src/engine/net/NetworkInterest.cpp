/*
 * Declines the rebuild by default, leaving the observer set untouched.
 */
#include "engine/net/NetworkInterest.h"

namespace vox {

bool NetworkInterest::OnRebuildObservers(std::vector<NetConnection*>&, bool) { return false; }

}  // namespace vox
