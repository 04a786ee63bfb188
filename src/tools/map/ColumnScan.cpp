#include "ColumnScan.h"

#include <algorithm>
#include <utility>

namespace vox {

ColumnScanner::ColumnScanner(Terrain terrain) : terrain_(std::move(terrain)) {
  // Only placed blocks: an emptied cell above the column is air either way, and counting it could
  // start a scan two billion cells up.
  for (const auto& [cell, kind] : terrain_.modified) {
    if (kind == VoxelKind::Air) continue;
    auto [it, inserted] = highestChange_.try_emplace(ColumnKey(cell.x, cell.z), cell.y);
    if (!inserted) it->second = std::max(it->second, cell.y);
  }
}

ColumnTop ColumnScanner::At(int32_t x, int32_t z) {
  if (terrain_.CachedColumns() > kMaxRememberedColumns) {
    Terrain fresh;
    fresh.settings = terrain_.settings;
    fresh.modified = std::move(terrain_.modified);
    terrain_ = std::move(fresh);
  }
  const TerrainSettings& s = terrain_.settings;
  ColumnTop top;
  top.height = terrain_.SampleAt(x, z, s.bottom, s.top);
  int64_t y = top.height;
  if (const auto it = highestChange_.find(ColumnKey(x, z)); it != highestChange_.end()) y = std::max<int64_t>(y, it->second);
  // Below the start only emptied cells (and one shore cell) are air, so the scan is short; 64 bits
  // so that a bottom of -2^31 cannot wrap.
  for (; y >= s.bottom; --y) {
    const VoxelKind kind = terrain_.PredictAt(x, static_cast<int32_t>(y), z);
    if (kind != VoxelKind::Air) {
      top.topY = static_cast<int32_t>(y);
      top.kind = kind;
      break;
    }
  }
  return top;
}

}  // namespace vox
