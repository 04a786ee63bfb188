#pragma once
// Draws the open inventory window in the middle of the screen: the equipment slots with their
// categories on the left, the inventory grid in the middle, the crafting slots and the result on
// the right. It sits on the panel object, so a closed panel draws nothing.
#include "engine/gui/GuiComponent.h"

namespace vox {

class UIInventory;

class UIWindow;

class UIInventoryWindow : public GuiComponent {
 public:
  UIInventory* inventory = nullptr;
  // The bar across its top: dragged, it moves the window (its UIPlacement); its button closes it.
  UIWindow* titleBar = nullptr;
  int inventoryColumns = 6;
  int equipmentColumns = 2;
  int craftingColumns = 2;

  void OnGui() override;

 private:
  bool centre_ = true;  // placed in the middle of the screen the first time it shows, then kept
};

}  // namespace vox
