/*
 * Loads a picture on the first request for its path and caches the resulting id, null for a
 * failure included, so a bad file is read and logged once until Release empties the cache. The
 * windowed flag has to be set before the first Get, because it decides what an id means and
 * whether Release deletes it.
 */
#include "engine/gui/GuiTextures.h"

#include <cstdint>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/render/Image.h"

namespace vox {

GuiTextures& GuiTextures::Instance() {
  static GuiTextures textures;
  return textures;
}

ImTextureID GuiTextures::Get(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  Image image;
  std::string error;
  ImTextureID id = nullptr;
  if (!ReadImage(path, image, error)) {
    spdlog::warn("no picture for the interface: {}", LogText(error));
  } else if (!windowed_) {
    id = reinterpret_cast<ImTextureID>(nextStandIn_++);
  } else {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    id = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture));
  }
  textures_.emplace(path, id);
  return id;
}

void GuiTextures::Release() {
  if (windowed_) {
    for (const auto& [path, id] : textures_) {
      if (id == nullptr) continue;
      // Reverses the cast in Get: the id is the GL name itself, so the context must still be
      // current here.
      const auto texture = static_cast<GLuint>(reinterpret_cast<uintptr_t>(id));
      glDeleteTextures(1, &texture);
    }
  }
  textures_.clear();
  windowed_ = false;
}

}  // namespace vox
