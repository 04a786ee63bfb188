#pragma once
// A component that draws with Dear ImGui. The Gui calls OnGui of every active GuiComponent of the
// scene once per rendered frame, in object creation order, between the start and the end of the
// gui frame. A click handled inside OnGui may run game actions at once (start a client, quit), and
// may hide or destroy objects; the Gui copes with both.
#include "engine/core/Component.h"

namespace vox {

class GuiComponent : public Component {
 public:
  virtual void OnGui() = 0;
};

}  // namespace vox
