#pragma once
// Turns a figure toward where its object walks. Only a player's position travels to the other
// clients, not where it looks, so a figure that others see faces the way it last moved; it turns
// there at turnRate (a fraction of the remaining angle per second) and keeps that heading when it
// stops. The figure is a child of the moving object and turns through its LocalPose.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vox {

class FacesWalkDirection : public Component {
 public:
  float turnRate = 10.0f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  glm::vec3 lastPosition_{0.0f};
  float targetYaw_ = 0.0f;  // degrees, 0 along +z
};

}  // namespace vox
