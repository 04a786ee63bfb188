#pragma once
// An RGBA8 picture in memory, rows top to bottom, and its PNG form.
#include <cstdint>
#include <string>
#include <vector>

namespace vox {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  // The four bytes of one pixel; x and y must be inside the image.
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  // Swaps rows top for bottom (GL reads the bottom row first).
  void FlipVertically();
};

// Writes the image as a PNG file. False, with the reason in `error`, for an empty image, a pixel
// buffer of the wrong size or a file that cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string& error);

// Reads a PNG (or any format stb_image knows) into RGBA8. False, with the reason in `error`, when the
// file is missing or not a picture; `image` is then left unchanged.
bool ReadImage(const std::string& path, Image& image, std::string& error);

}  // namespace vox
