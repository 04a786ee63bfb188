#pragma once
// A point of a player's model where a model is attached: the equipment type it shows (for example
// "EquipmentHead"), or "Hand" for the point that shows the selected toolbar item. It shows at most
// one model, the first child of its object that is not being destroyed.
#include <string>

#include "engine/core/Component.h"

namespace vox {

class EquipmentLocation : public Component {
 public:
  std::string acceptedCategory;
};

}  // namespace vox
