#include "game/session/NetworkProximityCheckerVoxel.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "game/world/Chunk.h"
#include "game/world/Voxel.h"

namespace vox {

bool NetworkProximityCheckerVoxel::OnRebuildObservers(std::vector<NetConnection*>& observers, bool) {
  if (voxel_ == nullptr) voxel_ = Object().GetComponent<Voxel>();
  Chunk* chunk = voxel_ != nullptr ? voxel_->AssociatedChunk() : nullptr;
  if (chunk == nullptr) return true;
  for (NetworkIdentity* player : chunk->players) {
    // A player that left in this frame is still in the set until the generator's next pass.
    if (player == nullptr || player->Object().IsDestroyed()) continue;
    if (player->connectionToClient != nullptr) observers.push_back(player->connectionToClient);
  }
  return true;
}

bool NetworkProximityCheckerVoxel::OnCheckObserver(NetConnection&) { return false; }

}  // namespace vox
