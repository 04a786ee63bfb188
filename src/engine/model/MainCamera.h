#pragma once
// The view the picture was last drawn from (Scene::Service): set by whoever draws the world, read
// by the objects that turn toward the viewer. Empty until a frame is drawn and after Clear.
#include <optional>

#include <glm/vec3.hpp>

namespace vox {

class Scene;

class MainCamera {
 public:
  static MainCamera& Of(Scene& scene);

  // The unit direction the camera looks in, or nullopt without a camera.
  std::optional<glm::vec3> forward;

  void Clear() { forward.reset(); }
};

}  // namespace vox
