#pragma once
// A sphere of `radius` around the collider's centre.
#include "engine/physics/Collider.h"

namespace vox {

class SphereCollider : public Collider {
 public:
  // A negative radius counts as 0 (a sphere with no inside, which nothing reaches).
  float radius = 0.5f;

  WorldShape Shape() const override;
};

}  // namespace vox
