#pragma once
// The local player's inventory window: the inventory grid, the equipment slots and the crafting
// area (ingredient slots and the preview of what they would craft). It changes nothing itself:
// while open it mirrors the player's replicated lists every frame, a click on a filled inventory
// slot sends CmdUseInventoryItem, and drags between slots go to PlayerDndHandling.
//
// Every frame with a local player: the hot key (the virtual button named hotKey, "I") flips the
// panel unless a text field has the keyboard; the look is told to stop turning while the panel is
// open (SetCursorLock(false)) and to turn while it is closed; an open panel is refreshed. Slot
// objects are named with their index every frame and tagged with their kind by their templates.
// UIInventoryWindow, on the panel, draws it.
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/UIImage.h"
#include "game/ui/UIUtils.h"

namespace vox {

class GameObject;
class Player;
class UIDragAndDropable;
class UIShowToolTip;

class UIInventory : public Component {
 public:
  std::string hotKey = "I";
  GameObject* panel = nullptr;  // open exactly while active
  UIObjectTemplate inventorySlotTemplate;
  GameObject* inventoryContent = nullptr;
  UIObjectTemplate equipmentSlotTemplate;
  GameObject* equipmentContent = nullptr;
  UIObjectTemplate craftingIngredientSlotTemplate;
  GameObject* craftingIngredientContent = nullptr;
  UIDragAndDropable* craftingResultDragAndDropable = nullptr;
  UIImage craftingResultImage;
  UIShowToolTip* craftingResultToolTip = nullptr;

  bool IsOpen() const;
  void SetOpen(bool open);

  void UpdateInventory(Player& player);
  void UpdateEquipment(Player& player);
  void UpdateCrafting(Player& player);

 protected:
  void Update() override;
};

}  // namespace vox
