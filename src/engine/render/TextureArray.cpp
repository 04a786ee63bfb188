/*
 * Turns a list of pictures into one array texture in which a picture's index is its layer number.
 * Load reads the files and passes them on to Upload, which settles one common size, allocates the
 * layers and fills them one at a time, with FitImage bringing odd-sized or empty pictures to that
 * size. Each Upload drops the texture before it, so the object owns at most one.
 */
#include "engine/render/TextureArray.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace vox {

namespace {
constexpr int kDefaultSize = 16;
constexpr uint8_t kGrey = 128;
}  // namespace

Image FitImage(const Image& image, int width, int height) {
  Image fitted;
  fitted.width = width;
  fitted.height = height;
  fitted.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* out = &fitted.rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (image.Empty()) {
        out[0] = out[1] = out[2] = kGrey;
        out[3] = 255;
        continue;
      }
      // Integer division picks the source pixel: going from 32 columns to 16, x = 5 reads column
      // 10; from 8 to 16 it reads column 2. Since x stays below width, the result stays below
      // image.width, as Pixel requires.
      const uint8_t* in = image.Pixel(x * image.width / width, y * image.height / height);
      for (int c = 0; c < 4; ++c) out[c] = in[c];
    }
  }
  return fitted;
}

TextureArray::~TextureArray() { Release(); }

int TextureArray::Load(const std::vector<std::string>& paths) {
  std::vector<Image> layers(paths.size());
  int read = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string error;
    // A failed read leaves this entry empty at its own index, and Upload later paints it grey.
    if (ReadImage(paths[i], layers[i], error)) {
      ++read;
    } else {
      spdlog::warn("{}; that texture layer is drawn grey", error);
    }
  }
  Upload(std::move(layers));
  return read;
}

void TextureArray::Upload(std::vector<Image> layers) {
  // Must come before the count is set below, because Release puts layerCount_ back to 0.
  Release();
  int width = kDefaultSize;
  int height = kDefaultSize;
  for (const Image& layer : layers) {
    if (!layer.Empty()) {
      width = layer.width;
      height = layer.height;
      break;
    }
  }
  // An empty list still gets one layer, which the loop below fills with 16 x 16 grey, so there is
  // a complete texture to bind.
  layerCount_ = static_cast<int>(layers.size() > 0 ? layers.size() : 1);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, layerCount_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int i = 0; i < layerCount_; ++i) {
    const Image source = i < static_cast<int>(layers.size()) ? layers[static_cast<size_t>(i)] : Image{};
    const Image fitted = source.width == width && source.height == height ? source : FitImage(source, width, height);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, fitted.rgba.data());
  }
  // Only mip level 0 exists. GL's default minifying filter expects mipmaps and would leave the
  // texture incomplete, so this setting is needed for more than the look.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void TextureArray::Release() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  texture_ = 0;
  layerCount_ = 0;
}

void TextureArray::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
}

}  // namespace vox
