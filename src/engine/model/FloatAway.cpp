/*
 * Adds each frame's scene time to an age, which lifts the object and finally destroys it.
 */
#include "engine/model/FloatAway.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

void FloatAway::Update() {
  const float step = static_cast<float>(GetScene().clock.deltaTime);
  age_ += step;
  Object().transform.position.y += riseSpeed * step;
  if (age_ >= lifetime) GetScene().Destroy(Object());
}

}  // namespace vox
