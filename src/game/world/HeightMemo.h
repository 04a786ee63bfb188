#pragma once
// The memo of column heights, in tiles of 16 x 16 columns. A tile is filled whole on first touch
// (the tile kernel costs little more than a few single columns) and dropped whole when no loaded
// area needs it any more, so the memo follows the loaded area, not every place ever visited.
// Tiles live in one vector; a flat open-addressing table maps tile coordinates to them, and the
// last tile used is kept, because callers ask for the cells of one column, then its neighbours.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "game/world/OctaveTile.h"

namespace vox {

// Columns x0..x1, z0..z1, both ends included; x1 < x0 or z1 < z0 is empty.
struct ColumnRect {
  int32_t x0, z0, x1, z1;
};

class HeightMemo {
 public:
  static constexpr int32_t kShift = 4;  // log2 of kTerrainTileSize
  static_assert(kTerrainTileSize == 1 << kShift);

  struct Tile {
    int32_t tx = 0, tz = 0;  // tile coordinates: columns tx * 16 .. tx * 16 + 15
    // Every column not remembered holds its octave sum; until then only remembered ones are set.
    bool complete = false;
    bool anyRemembered = false;
    uint32_t keepMark = 0;
    std::array<uint64_t, kTerrainTileColumns / 64> remembered{};  // one bit per column
    // Octave sum of the column, or its exact height where remembered.
    std::array<int32_t, kTerrainTileColumns> value{};

    bool IsRemembered(int32_t index) const {
      return anyRemembered && ((remembered[index >> 6] >> (index & 63)) & 1) != 0;
    }
  };

  HeightMemo() = default;
  // Copies and moves forget the last tile used: it points into the tiles of the source.
  HeightMemo(const HeightMemo& other)
      : tiles_(other.tiles_), slots_(other.slots_), mark_(other.mark_), columns_(other.columns_) {}
  HeightMemo(HeightMemo&& other) noexcept
      : tiles_(std::move(other.tiles_)), slots_(std::move(other.slots_)), mark_(other.mark_), columns_(other.columns_) {
    other.Clear();
  }
  HeightMemo& operator=(HeightMemo other) noexcept {
    tiles_.swap(other.tiles_);
    slots_.swap(other.slots_);
    std::swap(mark_, other.mark_);
    std::swap(columns_, other.columns_);
    lastTile_ = nullptr;
    return *this;
  }
  ~HeightMemo() = default;

  static int32_t TileOf(int32_t column) { return column >> kShift; }  // floor division
  static int32_t IndexInTile(int32_t x, int32_t z) {
    return ((z & (kTerrainTileSize - 1)) << kShift) | (x & (kTerrainTileSize - 1));
  }

  // The tile of these tile coordinates, added empty (not complete, nothing remembered) if missing.
  // The reference holds until the next call that adds or drops tiles.
  Tile& TileAt(int32_t tx, int32_t tz) {
    uint64_t key = Key(tx, tz);
    if (lastTile_ != nullptr && lastKey_ == key) return *lastTile_;
    return TileAtSlow(key, tx, tz);
  }

  // Stores the octave sums of a tile's columns except the remembered ones.
  void Complete(Tile& tile, std::span<const int32_t, kTerrainTileColumns> sums);
  // Stores an exact height for one column.
  void Remember(int32_t x, int32_t z, int32_t height);
  // Drops every tile whose columns meet none of the rectangles.
  void KeepTilesNear(std::span<const ColumnRect> loaded);

  size_t Columns() const { return columns_; }  // columns with a value
  size_t Tiles() const { return tiles_.size(); }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  static uint64_t Key(int32_t tx, int32_t tz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(tx)) << 32) | static_cast<uint32_t>(tz);
  }
  size_t SlotOf(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
  }
  void Clear() {
    tiles_.clear();
    slots_.clear();
    columns_ = 0;
    lastTile_ = nullptr;
  }
  Tile& TileAtSlow(uint64_t key, int32_t tx, int32_t tz);
  void MarkTilesIn(const ColumnRect& rect);
  void Rehash(size_t slotCount);

  std::vector<Tile> tiles_;
  std::vector<uint32_t> slots_;  // index into tiles_, kEmpty for a free slot; size a power of two
  uint64_t lastKey_ = 0;
  Tile* lastTile_ = nullptr;  // the tile of lastKey_; reset whenever tiles move
  uint32_t mark_ = 0;
  size_t columns_ = 0;
};

}  // namespace vox
