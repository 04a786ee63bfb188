/*
 * Moves RGBA8 pictures between memory and image files through stb, reporting failure as false plus
 * a message, and can mirror a picture in place.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstddef>

// The implementations of both stb libraries come from libstb (Debian's libstb-dev), which the
// packaged Dear ImGui links as well; defining them here a second time would clash.
#include <stb_image.h>
#include <stb_image_write.h>

namespace vox {

void Image::FlipVertically() {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    // Rows are swapped in pairs from the outside in, so no second buffer is needed. With height 5,
    // rows 0 and 4 then 1 and 3 change places and row 2 stays; heights 0 and 1 never enter the
    // loop.
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                     rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                     rgba.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
  }
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
  if (image.Empty()) {
    error = "cannot write an empty image to " + path;
    return false;
  }
  // stb reads the pixels through a bare pointer and cannot know the buffer's length, so a short
  // one must be stopped here.
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "pixel buffer does not match the image size";
    return false;
  }
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadImage(const std::string& path, Image& image, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument makes stb convert to four channels whatever the file holds, which the copy
  // below relies on.
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    error = "cannot read " + path + (reason != nullptr ? std::string(": ") + reason : std::string());
    return false;
  }
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace vox
