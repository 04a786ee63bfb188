#pragma once
// Gives the object's rigid body a start velocity at its first activation. Rigid bodies implement
// VelocityBody; an object without one keeps still.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vox {

class VelocityBody {
 public:
  virtual ~VelocityBody() = default;
  virtual void SetVelocity(glm::vec3 velocity) = 0;
};

class DefaultVelocity : public Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  void Start() override;
};

}  // namespace vox
