#pragma once
// What makes an object seen: a renderer has an enable flag (the component's own) and a list of
// material layers. The scene's RenderRegistry lists the renderers that are active, so the frame
// draws them without walking every object of the scene (most of which are voxels, drawn apart).
//
// A disabled renderer hides itself and everything attached below it: a body part that the local
// user must not see takes what it wears along.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace vox {

struct Material {
  std::string mainTexture;  // path under the textures folder, e.g. "models/skin.png"; empty: plain
  glm::vec4 color{1.0f};    // multiplies the texture
};

class Renderer : public Component {
 public:
  std::vector<Material> materials;

  // False when this renderer or one on an object above it is disabled, or its object inactive.
  bool Visible() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vox
