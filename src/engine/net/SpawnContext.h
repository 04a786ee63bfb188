#pragma once
// What the previous spawns on a connection left behind. Spawns are written as differences from it
// (ReplicationMessages.h), so both ends keep one per connection and move it on with every spawn.
// They walk the same sequence because every spawn travels on the reliable ordered channel, and a
// fresh connection object starts from zero on both ends.
#include <algorithm>
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace vox {

struct SpawnContext {
  static constexpr int kRecentAssets = 8;

  uint32_t netId = 0;                                // of the previous spawn
  std::array<uint32_t, kRecentAssets> recentAssets{};  // distinct asset ids, most recent first
  glm::ivec3 position{0};                            // of the last spawn whose position went as integers

  // The slot of an asset id among the recent ones, or -1.
  int FindAsset(uint32_t assetId) const {
    auto it = std::find(recentAssets.begin(), recentAssets.end(), assetId);
    return it == recentAssets.end() ? -1 : static_cast<int>(it - recentAssets.begin());
  }
  // Puts an asset id first; the others keep their order, and the oldest drops out when it is new.
  void UseAsset(uint32_t assetId) {
    int slot = FindAsset(assetId);
    auto end = slot < 0 ? recentAssets.end() - 1 : recentAssets.begin() + slot;
    std::move_backward(recentAssets.begin(), end, end + 1);
    recentAssets[0] = assetId;
  }
};

}  // namespace vox
