#pragma once
// The GL state the frame needs before anything is drawn, and reading the finished frame back.
// Every call needs a current OpenGL 3.3 context (see SdlWindow); none of them owns GL objects yet.
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace vox {

class GlDevice {
 public:
  // Sets the viewport to the whole drawable.
  void SetViewport(int width, int height);
  // Clears colour, depth and stencil of the bound framebuffer.
  void Clear(const glm::vec4& color);
  // Reads the back buffer of the default framebuffer (call before the swap) as RGBA8, rows top to
  // bottom. Returns an empty image for a size of zero.
  Image ReadBackBuffer(int width, int height);
};

}  // namespace vox
