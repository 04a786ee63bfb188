#pragma once
// A short-lived text: its object rises at riseSpeed units a second while the first material of
// its TextRenderer fades to nothing over lifetime seconds, then the object is destroyed.
#include "engine/core/Component.h"

namespace vox {

class TextFade : public Component {
 public:
  float riseSpeed = 1.0f;
  float lifetime = 1.0f;

 protected:
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace vox
