#pragma once
// Pictures of one size in one GL_TEXTURE_2D_ARRAY, one layer per file in the order given, nearest
// filtering (pixel art stays crisp) and repeat wrapping. Needs a current context.
//
// The layer size is that of the first file that reads (16 x 16 when none does); a picture of
// another size is scaled to it, nearest pixel. A file that is missing or not a picture becomes a
// flat mid-grey layer, with one warning per file, so the layer numbers never shift.
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace vox {

class TextureArray {
 public:
  TextureArray() = default;
  ~TextureArray();
  TextureArray(const TextureArray&) = delete;
  TextureArray& operator=(const TextureArray&) = delete;

  // Reads the files and uploads them; returns how many of them read (the others are grey).
  int Load(const std::vector<std::string>& paths);
  // Uploads pictures already in memory; an empty picture becomes grey.
  void Upload(std::vector<Image> layers);
  void Release();

  void Bind(int unit) const;
  int LayerCount() const { return layerCount_; }

 private:
  unsigned texture_ = 0;
  int layerCount_ = 0;
};

// The picture scaled to width x height, nearest pixel; a grey picture of that size when it is
// empty.
Image FitImage(const Image& image, int width, int height);

}  // namespace vox
