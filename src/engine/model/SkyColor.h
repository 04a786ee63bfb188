#pragma once
// The colour of the sky the window clears to and the fog fades into (Scene::Service): a setting
// the game may change while it runs (the sky buttons), read by whoever draws each frame.
#include <glm/vec4.hpp>

#include "engine/core/Scene.h"

namespace vox {

struct SkyColor {
  static constexpr glm::vec4 kDay{0.53f, 0.71f, 0.92f, 1.0f};

  static SkyColor& Of(Scene& scene) { return scene.Service<SkyColor>(); }

  glm::vec4 color = kDay;
};

}  // namespace vox
