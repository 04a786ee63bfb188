/*
 * Turns scanned columns into pixels and the pixels into a PNG. ColumnColour picks the table colour
 * of a column's top kind and dims it by height, Paint fills that column's square in one RGB
 * buffer, and WritePng encodes the buffer to a file the caller has opened. Squares that were not
 * painted stay black, since the buffer starts at zero.
 */
#include "MapPicture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <stb_image_write.h>

namespace vox {

namespace {

struct KindColourRow {
  VoxelKind kind;
  Rgb colour;
};

// One row per row of kVoxelKindRows, in the same order.
constexpr KindColourRow kKindColours[] = {
    {VoxelKind::Air, {0, 0, 0}},          {VoxelKind::Snow, {248, 248, 252}}, {VoxelKind::Stone, {136, 136, 136}},
    {VoxelKind::Water, {40, 96, 210}},    {VoxelKind::Sand, {226, 208, 150}}, {VoxelKind::Grass, {86, 168, 58}},
    {VoxelKind::Dirt, {140, 98, 60}},     {VoxelKind::Wood, {104, 62, 26}},   {VoxelKind::Leaves, {30, 104, 44}},
};
static_assert(std::size(kKindColours) == kVoxelKindCount, "a colour for every voxel kind");

constexpr bool ColoursFollowTheKinds() {
  for (size_t i = 0; i < kVoxelKindCount; ++i) {
    if (kKindColours[i].kind != kVoxelKindRows[i].kind) return false;
  }
  return true;
}
// KindColour uses the kind's number as the row index, so a row out of place would give wrong
// colours without any error at run time.
static_assert(ColoursFollowTheKinds(), "row i of kKindColours is the colour of row i of kVoxelKindRows");

}  // namespace

Rgb KindColour(VoxelKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < kVoxelKindCount ? kKindColours[index].colour : Rgb{0, 0, 0};
}

Rgb ColumnColour(const ColumnTop& column, const TerrainSettings& settings) {
  if (!column.topY) return KindColour(VoxelKind::Air);
  const double span = static_cast<double>(settings.top) - static_cast<double>(settings.bottom);
  // The clamp matters for blocks placed above settings.top, which get full light rather than more;
  // a span of zero or less gives 1.0 and avoids the division. With bottom 0, top 100 and topY 50,
  // t is 0.5 and light 0.775, so a stone channel of 136 becomes 105.
  const double t = span > 0 ? std::clamp((*column.topY - static_cast<double>(settings.bottom)) / span, 0.0, 1.0) : 1.0;
  const double light = 0.55 + 0.45 * t;
  const Rgb base = KindColour(column.kind);
  const auto shade = [light](uint8_t channel) { return static_cast<uint8_t>(std::lround(channel * light)); };
  return {shade(base.r), shade(base.g), shade(base.b)};
}

MapPicture::MapPicture(int columns, int rows, int scale)
    : width_(columns * scale),
      height_(rows * scale),
      scale_(scale),
      rgb_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3) {}

void MapPicture::Paint(int column, int row, Rgb colour) {
  for (int dy = 0; dy < scale_; ++dy) {
    // First byte of the square's line dy: with scale 3 and width 30, column 2 of row 1 starts at
    // pixel 3 * 30 + 6 = 96, byte 288.
    uint8_t* p = &rgb_[(static_cast<size_t>(row * scale_ + dy) * static_cast<size_t>(width_) +
                        static_cast<size_t>(column * scale_)) * 3];
    for (int dx = 0; dx < scale_; ++dx, p += 3) {
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
    }
  }
}

namespace {
void WriteToFile(void* context, void* data, int size) {
  std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
}
}  // namespace

bool MapPicture::WritePng(std::FILE* file, std::string& error) const {
  if (stbi_write_png_to_func(WriteToFile, file, width_, height_, 3, rgb_.data(), width_ * 3) == 0) {
    error = "cannot encode the PNG";
    return false;
  }
  // WriteToFile reports nothing back to stb, so a failed write shows only here, in the flush or in
  // the stream's error flag.
  if (std::fflush(file) != 0 || std::ferror(file) != 0) {
    error = "cannot write the PNG";
    return false;
  }
  return true;
}

}  // namespace vox
