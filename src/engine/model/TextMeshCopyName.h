#pragma once
// Shows, every frame, the name of a scene object in its own object's TextRenderer: a name tag
// that follows the name as the network gives it. Does nothing without a source or without a
// TextRenderer of its own.
#include "engine/core/Component.h"

namespace vox {

class GameObject;

class TextMeshCopyName : public Component {
 public:
  GameObject* source = nullptr;  // must outlive this component (an ancestor, or its own object)

 protected:
  void LateUpdate() override;
};

}  // namespace vox
