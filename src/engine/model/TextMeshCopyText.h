#pragma once
// Shows, every frame, the text of another 3D text in its own object's TextRenderer. Does nothing
// without a source or without a TextRenderer of its own.
#include "engine/core/Component.h"

namespace vox {

class TextRenderer;

class TextMeshCopyText : public Component {
 public:
  TextRenderer* source = nullptr;  // must outlive this component (an ancestor's, or its own object's)

 protected:
  void LateUpdate() override;
};

}  // namespace vox
