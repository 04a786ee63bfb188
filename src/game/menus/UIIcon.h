#pragma once
// A picture on a scene object of the menus (the music button's on and off pictures): the menu that
// owns the object draws `image` while the object is shown.
#include "engine/core/Component.h"
#include "engine/gui/UIImage.h"

namespace vox {

class UIIcon : public Component {
 public:
  UIImage image;
};

}  // namespace vox
