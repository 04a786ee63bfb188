#pragma once
// A short-lived object that drifts off: it rises at riseSpeed units a second and is destroyed
// lifetime seconds after it first ran (the damage number; a TextMeshFadeAlpha beside it fades it
// over the same time).
#include "engine/core/Component.h"

namespace vox {

class FloatAway : public Component {
 public:
  float riseSpeed = 1.0f;
  float lifetime = 1.0f;

 protected:
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace vox
