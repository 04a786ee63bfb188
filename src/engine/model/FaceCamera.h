#pragma once
// Turns its object so that its forward direction (+z) is the main camera's: a text or sign then
// stands parallel to the screen, facing the viewer. It runs after every per-frame update, so it
// has the last word on the rotation; without a main camera it leaves the object as it is.
#include "engine/core/Component.h"

namespace vox {

class FaceCamera : public Component {
 protected:
  void LateUpdate() override;
};

}  // namespace vox
