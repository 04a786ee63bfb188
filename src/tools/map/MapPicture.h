#pragma once
// The map as an RGB picture: one square of scale x scale pixels per column, +x to the right and +z
// up (the row of the largest z is the top row). A column's colour is its top cell's kind, lighter
// the higher that cell stands between settings.bottom and settings.top.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ColumnScan.h"
#include "game/world/Terrain.h"

namespace vox {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The base colour of a kind: water blue, sand beige, grass green, dirt brown, stone grey, snow
// white, wood a dark brown and leaves a dark green (those two come only from players); black for
// a column that is all air.
Rgb KindColour(VoxelKind kind);
// KindColour shaded by height: from 55 % at settings.bottom to 100 % at settings.top.
Rgb ColumnColour(const ColumnTop& column, const TerrainSettings& settings);

class MapPicture {
 public:
  // Pictures larger than this many pixels are refused before anything is drawn (stb's PNG writer
  // counts bytes in an int, and the picture is held in memory whole).
  static constexpr int64_t kMaxPixels = int64_t{1} << 28;

  MapPicture(int columns, int rows, int scale);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Paints the column at (column, row) of the grid, row 0 at the top.
  void Paint(int column, int row, Rgb colour);
  // Writes the PNG to an open file. False, with the reason in `error`, when it cannot.
  bool WritePng(std::FILE* file, std::string& error) const;

 private:
  int width_;
  int height_;
  int scale_;
  std::vector<uint8_t> rgb_;
};

}  // namespace vox
