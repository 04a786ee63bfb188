#pragma once
// The local player's toolbar: a row of toolbarSize slots along the bottom of the screen, a window
// onto the last toolbarSize inventory entries (Player::ToolbarToInventory), with the selected
// position outlined. The digit keys (the virtual buttons of Player::toolbarHotkeys, unless a text
// field has the keyboard), the scroll wheel and a primary click on a slot select a position
// (CmdToolbarSelect); a secondary click on a filled slot uses its item (CmdUseInventoryItem).
// It changes nothing itself: the outline follows the replicated selection. UIToolbarWindow, on
// the panel, draws it.
#include "engine/core/Component.h"
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIImage.h"
#include "engine/gui/UIText.h"
#include "game/ui/UIUtils.h"

namespace vox {

class Player;
class UIDragAndDropable;
class UIShowToolTip;

class UIToolbarSlot : public Component {
 public:
  UIShowToolTip* tooltip = nullptr;
  UIDragAndDropable* dragAndDropable = nullptr;
  UIImage image;
  UIButton button;
  GameObject* amountOverlay = nullptr;
  UIText amountText;
  UIText hotkeyText;
  GameObject* selectionOutline = nullptr;
};

class UIToolbar : public Component {
 public:
  GameObject* panel = nullptr;  // shown exactly while there is a local player
  UIObjectTemplate slotTemplate;
  GameObject* content = nullptr;

 protected:
  void Update() override;
};

class UIToolbarWindow : public GuiComponent {
 public:
  UIToolbar* toolbar = nullptr;
  void OnGui() override;
};

}  // namespace vox
