/*
 * Stores a picture as one row-major array of texels and does its colour arithmetic in integers.
 * Drawing goes through Set and reading through At, which both check bounds, so outlines and pastes
 * may run over the edge without checks of their own.
 */
#include "Canvas.h"

#include <algorithm>

#include <stb_image_write.h>

namespace vox {

Rgba Scaled(Rgba colour, int numerator) {
  const auto scale = [numerator](uint8_t channel) {
    // 256 keeps a channel as it is: 200 at 158 gives 31600 / 256 = 123. The clamp catches factors
    // above 256.
    return static_cast<uint8_t>(std::clamp(channel * numerator / 256, 0, 255));
  };
  return {scale(colour.r), scale(colour.g), scale(colour.b), colour.a};
}

Rgba Over(Rgba under, Rgba over) {
  const auto mix = [&over](uint8_t below, uint8_t above) {
    // Adding 127 rounds to the nearest value instead of down; an alpha of 0 still returns `below`
    // exactly.
    return static_cast<uint8_t>((above * over.a + below * (255 - over.a) + 127) / 255);
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), std::max(under.a, over.a)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), texels_(static_cast<size_t>(width) * static_cast<size_t>(height), kClear) {}

Rgba Canvas::At(int x, int y) const {
  return Inside(x, y) ? texels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] : kClear;
}

void Canvas::Set(int x, int y, Rgba colour) {
  if (Inside(x, y)) texels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

void Canvas::AddOutline(Rgba colour) {
  // Neighbours are read from a copy, or each painted rim texel would count as shape and the rim
  // would spread across the canvas.
  const Canvas shape = *this;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (shape.At(x, y).a != 0) continue;
      if (shape.At(x - 1, y).a != 0 || shape.At(x + 1, y).a != 0 || shape.At(x, y - 1).a != 0 ||
          shape.At(x, y + 1).a != 0) {
        Set(x, y, colour);
      }
    }
  }
}

// Clear texels are copied too, so they erase what lies beneath; nothing is blended.
void Canvas::Paste(const Canvas& source, int x, int y, int scale) {
  for (int sy = 0; sy < source.Height(); ++sy) {
    for (int sx = 0; sx < source.Width(); ++sx) {
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) Set(x + sx * scale + dx, y + sy * scale + dy, source.At(sx, sy));
      }
    }
  }
}

namespace {
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string Canvas::EncodePng() const {
  static_assert(sizeof(Rgba) == 4, "texels are stored as packed RGBA8");
  std::string bytes;
  if (stbi_write_png_to_func(AppendBytes, &bytes, width_, height_, 4, texels_.data(), width_ * 4) == 0) return {};
  return bytes;
}

}  // namespace vox
