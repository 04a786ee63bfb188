/*
 * Sets up the viewport, clears the buffers and copies the back buffer into an image through the
 * current GL context.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

namespace vox {

void GlDevice::SetViewport(int width, int height) { glViewport(0, 0, width, height); }

void GlDevice::Clear(const glm::vec4& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

Image GlDevice::ReadBackBuffer(int width, int height) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  // Widened before multiplying, so the byte count is not computed in int.
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL delivers the bottom row first.
  image.FlipVertically();
  return image;
}

}  // namespace vox
