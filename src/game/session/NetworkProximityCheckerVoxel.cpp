#include "game/session/NetworkProximityCheckerVoxel.h"

#include <optional>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "game/world/Chunk.h"
#include "game/world/Voxel.h"

namespace vox {

namespace {

// The object's voxel, searched from its last component. Voxel is final, so comparing the exact
// type finds what a dynamic_cast would, for the price of a pointer compare.
const Voxel* VoxelOf(const GameObject& object) {
  const ComponentRange components = object.Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    const Component& component = **it;
    if (typeid(component) == typeid(Voxel)) return static_cast<const Voxel*>(&component);
  }
  return nullptr;
}

}  // namespace

bool NetworkProximityCheckerVoxel::OnRebuildObservers(std::vector<NetConnection*>& observers, bool) {
  const Voxel* voxel = VoxelOf(Object());
  Chunk* chunk = voxel != nullptr ? voxel->AssociatedChunk() : nullptr;
  if (chunk == nullptr) return true;
  for (NetworkIdentity* player : chunk->players) {
    // A player that left in this frame is still in the set until the generator's next pass.
    if (player == nullptr || player->Object().IsDestroyed()) continue;
    if (player->connectionToClient != nullptr) observers.push_back(player->connectionToClient);
  }
  return true;
}

bool NetworkProximityCheckerVoxel::OnCheckObserver(NetConnection&) { return false; }

uint32_t NetworkProximityCheckerVoxel::RebuildGroup() const {
  const Voxel* voxel = VoxelOf(Object());
  std::optional<ChunkKey> key = voxel != nullptr ? voxel->AssociatedChunkKey() : std::nullopt;
  if (!key) return 0;
  return static_cast<uint32_t>(ChunkKeyHash{}(*key)) | 1u;  // never 0, which is no group
}

}  // namespace vox
