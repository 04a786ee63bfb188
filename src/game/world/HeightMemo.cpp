/*
 * Finds or adds height tiles through a linear-probing table of indices into the tile vector, and
 * fills, overrides and drops their values. An added tile starts empty; sums and exact heights
 * arrive in either order, and the exact ones win. Adding or dropping tiles can move them, so
 * references from an earlier lookup then no longer hold. The column count is kept in step with
 * every change.
 */
#include "game/world/HeightMemo.h"

#include <algorithm>

namespace vox {

HeightMemo::Tile& HeightMemo::TileAtSlow(uint64_t key, int32_t tx, int32_t tz) {
  if (slots_.empty()) Rehash(16);
  size_t mask = slots_.size() - 1;
  size_t slot = SlotOf(key);
  // The probe ends at the tile or at the first free slot, which is where a new tile's index goes.
  for (; slots_[slot] != kEmpty; slot = (slot + 1) & mask) {
    const Tile& tile = tiles_[slots_[slot]];
    if (tile.tx == tx && tile.tz == tz) {
      lastKey_ = key;
      lastTile_ = &tiles_[slots_[slot]];
      return *lastTile_;
    }
  }
  Tile& tile = tiles_.emplace_back();
  tile.tx = tx;
  tile.tz = tz;
  // At most half the slots in use, so probes stay short.
  if (2 * tiles_.size() > slots_.size()) {
    // Rehash also enters the tile just added, so the slot found above is not used: the 9th tile
    // turns 16 slots into 32.
    Rehash(2 * slots_.size());
  } else {
    slots_[slot] = static_cast<uint32_t>(tiles_.size() - 1);
  }
  lastKey_ = key;
  lastTile_ = &tiles_.back();
  return *lastTile_;
}

void HeightMemo::Rehash(size_t slotCount) {
  slots_.assign(slotCount, kEmpty);
  size_t mask = slotCount - 1;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    size_t slot = SlotOf(Key(tiles_[i].tx, tiles_[i].tz));
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(i);
  }
}

void HeightMemo::Complete(Tile& tile, std::span<const int32_t, kTerrainTileColumns> sums) {
  if (tile.complete) return;
  size_t before = 0;
  for (int32_t i = 0; i < kTerrainTileColumns; ++i) {
    if (tile.IsRemembered(i)) {
      ++before;
    } else {
      // Remembered columns keep their exact height and were counted when stored: with 3 of them,
      // the count grows by 253.
      tile.value[i] = sums[i];
    }
  }
  tile.complete = true;
  columns_ += kTerrainTileColumns - before;
}

void HeightMemo::Remember(int32_t x, int32_t z, int32_t height) {
  Tile& tile = TileAt(TileOf(x), TileOf(z));
  int32_t i = IndexInTile(x, z);
  // In a complete tile the column already counts through its octave sum.
  if (!tile.complete && !tile.IsRemembered(i)) ++columns_;
  tile.value[i] = height;
  tile.remembered[i >> 6] |= uint64_t{1} << (i & 63);
  tile.anyRemembered = true;
}

void HeightMemo::MarkTilesIn(const ColumnRect& rect) {
  if (rect.x1 < rect.x0 || rect.z1 < rect.z0) return;
  int32_t tx0 = TileOf(rect.x0), tx1 = TileOf(rect.x1);
  int32_t tz0 = TileOf(rect.z0), tz1 = TileOf(rect.z1);
  // In 64 bits, as the product for a huge rectangle exceeds 32. Columns 14..18 by 0..4 cover two
  // tiles.
  int64_t covered = (int64_t{tx1} - tx0 + 1) * (int64_t{tz1} - tz0 + 1);
  if (covered <= static_cast<int64_t>(tiles_.size())) {
    // A rectangle of a few tiles (a chunk): look each one up.
    if (slots_.empty()) return;
    size_t mask = slots_.size() - 1;
    for (int64_t tz = tz0; tz <= tz1; ++tz) {
      for (int64_t tx = tx0; tx <= tx1; ++tx) {
        uint64_t key = Key(static_cast<int32_t>(tx), static_cast<int32_t>(tz));
        for (size_t slot = SlotOf(key); slots_[slot] != kEmpty; slot = (slot + 1) & mask) {
          Tile& tile = tiles_[slots_[slot]];
          if (tile.tx == tx && tile.tz == tz) {
            tile.keepMark = mark_;
            break;
          }
        }
      }
    }
  } else {
    // A rectangle wider than the memo: test each tile against it.
    for (Tile& tile : tiles_) {
      if (tile.tx >= tx0 && tile.tx <= tx1 && tile.tz >= tz0 && tile.tz <= tz1) tile.keepMark = mark_;
    }
  }
}

void HeightMemo::KeepTilesNear(std::span<const ColumnRect> loaded) {
  // Mark 0 belongs to tiles added since the last pass, so the current mark must never be 0.
  if (++mark_ == 0) {  // the marks wrapped: start them again
    for (Tile& tile : tiles_) tile.keepMark = 0;
    mark_ = 1;
  }
  for (const ColumnRect& rect : loaded) MarkTilesIn(rect);
  // Erasing shifts the later tiles, which leaves the table's indices stale until the Rehash below.
  std::erase_if(tiles_, [this](const Tile& tile) { return tile.keepMark != mark_; });
  columns_ = 0;
  for (const Tile& tile : tiles_) {
    if (tile.complete) {
      columns_ += kTerrainTileColumns;
    } else {
      for (uint64_t bits : tile.remembered) columns_ += static_cast<size_t>(std::popcount(bits));
    }
  }
  // Give back the memory of a memo that shrank a lot (a long journey, then a small loaded area).
  if (tiles_.capacity() > 64 && tiles_.size() < tiles_.capacity() / 4) tiles_.shrink_to_fit();
  // Sized afresh from 16, so the table can shrink too: 100 tiles get 256 slots.
  size_t slotCount = 16;
  while (slotCount < 2 * tiles_.size()) slotCount *= 2;
  Rehash(slotCount);
  lastTile_ = nullptr;
}

}  // namespace vox
