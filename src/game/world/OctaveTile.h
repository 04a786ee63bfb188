#pragma once
// Octave sums for a whole tile of 16 x 16 columns at once. At the terrain's low frequencies the
// columns of a tile share a few lattice cells, so the per-axis work (cell, offsets, fade) is done
// once per row and per column of the tile, the corner gradients once per lattice row and group of
// four columns, and the rest runs four columns to a vector (FloatLanes.h). The result is bit for
// bit what Octave gives column by column: a column's height never depends on how it was computed.
#include <cstdint>
#include <span>

namespace vox {

inline constexpr int32_t kTerrainTileSize = 16;
inline constexpr int32_t kTerrainTileColumns = kTerrainTileSize * kTerrainTileSize;

// out[16 * j + i] = Octave(x0 + i, z0 + j, seed, frequency, amplitude, n) for i, j in 0..15
// (the column coordinates wrap as 32-bit integers).
void OctaveTile(int32_t x0, int32_t z0, int32_t seed, float frequency, float amplitude, int32_t n,
                std::span<int32_t, kTerrainTileColumns> out);

}  // namespace vox
