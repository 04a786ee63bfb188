#pragma once
// Where an object sits relative to its parent. Scene objects keep their placement in world space
// (Transform), which suits everything the simulation moves on its own; the parts of a model and
// the things attached to them instead follow their parent, so they carry a LocalPose and their
// world placement is worked out from the chain of parents when it is needed (WorldPlacementOf).
// A scale shrinks or grows the object and everything below it (an item held small in the hand).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vox {

class LocalPose : public Component {
 public:
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
};

struct WorldPlacement {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
};

// The object's world placement: its parent's world placement followed by its LocalPose, for an
// object that has both; its own Transform (at scale 1) otherwise.
WorldPlacement WorldPlacementOf(const GameObject& object);

}  // namespace vox
