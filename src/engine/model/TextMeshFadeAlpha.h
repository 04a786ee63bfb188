#pragma once
// Fades the 3D text of its object (the first material of its TextRenderer) out: from `delay`
// seconds after its first activation, the alpha falls by perSecond each second, where perSecond
// is the alpha at activation divided by `duration`, so an opaque text is gone `duration` seconds
// later. Red, green and blue stay as they are. The alpha keeps falling below 0 (drawn as fully
// transparent); removing the object is someone else's task. Game time: a time scale of 0 holds
// the fade.
#include "engine/core/Component.h"

namespace vox {

class TextMeshFadeAlpha : public Component {
 public:
  float delay = 0.0f;     // seconds
  float duration = 1.0f;  // seconds; 0 or less fades at once
  // Computed at the first activation.
  float perSecond = 0.0f;
  float startTime = 0.0f;  // scene time at which the fade begins

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace vox
