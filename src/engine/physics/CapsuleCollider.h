#pragma once
// An upright capsule around the collider's centre: a vertical cylinder of `radius` with a
// half-sphere at each end, `height` tall from bottom to top. A height below twice the radius makes
// it a sphere.
#include "engine/physics/Collider.h"

namespace vox {

class CapsuleCollider : public Collider {
 public:
  // A negative radius counts as 0.
  float radius = 0.5f;
  float height = 2.0f;

  WorldShape Shape() const override;
};

}  // namespace vox
