#pragma once
// The terrain rule: which voxel kind stands in any integer cell, from a height field of octaves of
// two-dimensional noise, six height thresholds and the map of player changes. Nothing of the
// terrain is stored but the changes and a memo of column heights.
//
// Kind rule, the first matching line decides (h = column height of (x, z)):
//    1  the cell is in `modified`          the stored kind (Air for an emptied cell)
//    2  y > h                              air
//    3  y == bottom                        stone
//    4  h <= waterThresh                   water
//    5  h <= sandThresh, y != water+1      sand
//    6  h <= sandThresh, y == water+1, a neighbour column (x-1,z),(x+1,z),(x,z-1),(x,z+1) has
//       height exactly waterThresh         air (the shore meets the water at its level)
//    7  h <= sandThresh, y == water+1      sand
//    8  h <= dirtThresh, y < h             dirt
//    9  h <= dirtThresh, y == h            grass
//   10  y == h and y >= snowThresh         snow
//   11  otherwise                          stone
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/core/FlatHashMap.h"
#include "game/world/CellKey.h"
#include "game/world/HeightMemo.h"
#include "game/world/OctaveTile.h"
#include "game/world/VoxelKind.h"

namespace vox {

struct TerrainSettings {
  int32_t seed = 0;
  float frequency = 0.25f;
  int32_t octaves = 7;
  int32_t top = 48;
  int32_t snowThresh = 30;
  int32_t dirtThresh = 25;
  int32_t sandThresh = 21;
  int32_t waterThresh = 20;
  int32_t bottom = 19;
};

// Noise(x, y) * amplitude at the lattice point (x + seed, y + seed) * frequency; the sums wrap as
// 32-bit integers and are converted to float before the product.
float Noise(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude);
// Sum over i = 1..n of round(Noise(x, y, seed, frequency / 2i, amplitude * 2i)), each octave
// rounded (halves to even) before it is added; 0 for n < 1. The sum wraps as a 32-bit integer
// (only absurd amplitudes get there). OctaveTile gives the same for a tile of columns.
int32_t Octave(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude, int32_t n);


// Rules 2 to 11 of the kind rule for cell (x, y, z) of a column of height h; heightAt(x, z) gives
// the height of a neighbour column (asked only for a shore cell). Always inlined: the chunk show
// loop asks it for every cell, and as a call it costs a third of that loop.
template <class HeightAt>
[[gnu::always_inline]] inline VoxelKind KindFromHeights(const TerrainSettings& s, int32_t x, int32_t y, int32_t z, int32_t h,
                                                     HeightAt&& heightAt) {
  if (y > h) return VoxelKind::Air;
  if (y == s.bottom) return VoxelKind::Stone;
  if (h <= s.waterThresh) return VoxelKind::Water;
  if (h <= s.sandThresh) {
    if (y != s.waterThresh + 1) return VoxelKind::Sand;
    if (heightAt(x - 1, z) == s.waterThresh || heightAt(x + 1, z) == s.waterThresh ||
        heightAt(x, z - 1) == s.waterThresh || heightAt(x, z + 1) == s.waterThresh) {
      return VoxelKind::Air;
    }
    return VoxelKind::Sand;
  }
  if (h <= s.dirtThresh) return y < h ? VoxelKind::Dirt : VoxelKind::Grass;
  if (y == h && y >= s.snowThresh) return VoxelKind::Snow;
  return VoxelKind::Stone;
}

// Changed cells: a flat map, so that a save copies a million of them inside a frame.
using CellChanges = FlatHashMap<CellKey, VoxelKind, CellKeyHash>;

class Terrain {
 public:
  TerrainSettings settings;
  // Player changes: the kind that now stands in a cell (Air where a voxel was removed).
  CellChanges modified;

  // Column height without the memo: max(waterThresh, octave sum), clamped to [bottom, top].
  int32_t ComputeHeight(int32_t x, int32_t z, int32_t bottom, int32_t top) const;
  // ComputeHeight for the 16 x 16 columns from (x0, z0) into out[16 * (z - z0) + (x - x0)], in one
  // pass of the tile kernel; the same heights as column by column.
  void ComputeHeights(int32_t x0, int32_t z0, int32_t bottom, int32_t top,
                      std::span<int32_t, kTerrainTileColumns> out) const;
  // Column height through the memo: the memo keeps octave sums, so any bounds give what
  // ComputeHeight gives (a remembered height is returned as it was put).
  int32_t SampleAt(int32_t x, int32_t z, int32_t bottom, int32_t top) {
    HeightMemo::Tile& tile = memo_.TileAt(HeightMemo::TileOf(x), HeightMemo::TileOf(z));
    if (!tile.complete) FillTile(tile);
    int32_t i = HeightMemo::IndexInTile(x, z);
    if (tile.IsRemembered(i)) return tile.value[i];
    return HeightFromSum(tile.value[i], bottom, top);
  }
  // The kind rule above. Inline: the chunk show loop asks it for every cell.
  VoxelKind PredictAt(int32_t x, int32_t y, int32_t z) {
    if (!modified.empty()) {
      if (auto it = modified.find(CellKey{x, y, z}); it != modified.end()) return it->second;
    }
    const TerrainSettings& s = settings;
    return KindFromHeights(s, x, y, z, SampleAt(x, z, s.bottom, s.top),
                           [this](int32_t nx, int32_t nz) { return NeighbourHeight(nx, nz); });
  }

  // Puts a height into the memo (tests build small worlds this way); it holds until its tile is
  // dropped by KeepTilesNear.
  void RememberHeight(int32_t x, int32_t z, int32_t height) { memo_.Remember(x, z, height); }
  size_t CachedColumns() const { return memo_.Columns(); }
  // Drops the memo's tiles (16 x 16 columns) that meet none of the rectangles: the world generator
  // passes the loaded chunks' columns grown by one (a shore cell looks at its four neighbours), so
  // the memo stays as large as the loaded area. Dropped columns are computed again when asked.
  void KeepTilesNear(std::span<const ColumnRect> loaded) { memo_.KeepTilesNear(loaded); }

 private:
  int32_t HeightFromSum(int32_t sum, int32_t bottom, int32_t top) const {
    return std::clamp(std::max(settings.waterThresh, sum), bottom, std::max(bottom, top));
  }
  void FillTile(HeightMemo::Tile& tile);
  // SampleAt with the settings' bounds, out of line: only shore cells ask.
  int32_t NeighbourHeight(int32_t x, int32_t z);

  HeightMemo memo_;
};

}  // namespace vox
