#include "game/session/NetworkProximityCheckerVoxel.h"

#include "engine/net/NetworkIdentity.h"

namespace vox {

bool NetworkProximityCheckerVoxel::OnRebuildObservers(std::vector<NetConnection*>& observers, bool) {
  if (associatedChunk == nullptr) return true;
  for (NetworkIdentity* player : associatedChunk->PlayerIdentities()) {
    if (player != nullptr && player->connectionToClient != nullptr) observers.push_back(player->connectionToClient);
  }
  return true;
}

bool NetworkProximityCheckerVoxel::OnCheckObserver(NetConnection&) { return false; }

}  // namespace vox
