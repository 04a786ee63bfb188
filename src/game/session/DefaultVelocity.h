#pragma once
// Gives the object's rigid body a start velocity at its first activation (Start), on every peer.
// An object without a RigidBody keeps still.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vox {

class DefaultVelocity : public Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  void Start() override;
};

}  // namespace vox
