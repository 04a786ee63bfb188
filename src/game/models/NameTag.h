#pragma once
// Shows the name of the object at the top of its tree (a player's name, as the network gave it)
// in the TextRenderer of its own object.
#include "engine/core/Component.h"

namespace vox {

class NameTag : public Component {
 protected:
  void LateUpdate() override;
};

}  // namespace vox
