#pragma once
// What a map shows of one column: the highest cell that is not air by the kind rule, player
// changes included (trees and other structures are not part of the rule, so they do not show).
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "game/world/Terrain.h"
#include "game/world/VoxelKind.h"

namespace vox {

struct ColumnTop {
  int32_t height = 0;             // Terrain::SampleAt, the generated column height
  std::optional<int32_t> topY;    // nullopt when every cell is air (only player changes do that)
  VoxelKind kind = VoxelKind::Air;
};

class ColumnScanner {
 public:
  explicit ColumnScanner(Terrain terrain);

  // Scans from the top down to settings.bottom with PredictAt. The scan starts at the higher of
  // the column height and the highest block a player placed in the column: every cell above both
  // is air by the rule, and a block placed above settings.top still shows.
  ColumnTop At(int32_t x, int32_t z);

  const TerrainSettings& Settings() const { return terrain_.settings; }

 private:
  // The terrain's memo of column heights grows with every column looked at; past this many it is
  // started afresh, so a map of 16384 x 16384 columns needs no more memory than a small one.
  static constexpr size_t kMaxRememberedColumns = size_t{1} << 22;

  static uint64_t ColumnKey(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }

  Terrain terrain_;
  std::unordered_map<uint64_t, int32_t> highestChange_;
};

}  // namespace vox
