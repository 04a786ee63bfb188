#pragma once
// An axis-aligned box: `size` around the collider's centre. A voxel is a unit box on an integer
// cell, e.g. size 1 with the object at the cell's centre, marked static.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace vox {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  // A box of `boxSize`, static from the start (so it goes straight into the grid): the voxel form.
  BoxCollider(glm::vec3 boxSize, bool isStatic) : Collider(isStatic), size(boxSize) {}

  // Full edge lengths; a negative length counts as its magnitude.
  glm::vec3 size{1.0f};

  WorldShape Shape() const override;
};

}  // namespace vox
