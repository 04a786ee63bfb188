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
#include <cstddef>
#include <cstdint>
#include <unordered_map>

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
// rounded (halves to even) before it is added; 0 for n < 1.
int32_t Octave(int32_t x, int32_t y, int32_t seed, float frequency, float amplitude, int32_t n);

struct CellKey {
  int32_t x, y, z;
  friend bool operator==(const CellKey&, const CellKey&) = default;
};
struct CellKeyHash {
  size_t operator()(const CellKey& c) const {
    uint64_t h = static_cast<uint32_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint32_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

class Terrain {
 public:
  TerrainSettings settings;
  // Player changes: the kind that now stands in a cell (Air where a voxel was removed).
  std::unordered_map<CellKey, VoxelKind, CellKeyHash> modified;

  // Column height without the memo: max(waterThresh, octave sum), clamped to [bottom, top].
  int32_t ComputeHeight(int32_t x, int32_t z, int32_t bottom, int32_t top) const;
  // Column height through the memo of column heights.
  int32_t SampleAt(int32_t x, int32_t z, int32_t bottom, int32_t top);
  // The kind rule above.
  VoxelKind PredictAt(int32_t x, int32_t y, int32_t z);

  // Puts a height into the memo (tests build small worlds this way).
  void RememberHeight(int32_t x, int32_t z, int32_t height) { sampleCache_[Key(x, z)] = height; }
  size_t CachedColumns() const { return sampleCache_.size(); }

 private:
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  std::unordered_map<uint64_t, int32_t> sampleCache_;
};

}  // namespace vox
