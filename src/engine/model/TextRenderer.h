#pragma once
// Text that stands at a place in the world ("3D text"): drawn over the picture, centred on where
// its object's position falls on the screen, at a fixed size in pixels, in the colour of its first
// material. Its "SetText" handler takes the text as its first argument.
#include <string>
#include <string_view>

#include "engine/model/Renderer.h"

namespace vox {

class TextRenderer : public Renderer {
 public:
  TextRenderer();

  std::string text;
  float pixelHeight = 16.0f;

  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 private:
  void SetText(const HandlerArgs& args);
};

}  // namespace vox
