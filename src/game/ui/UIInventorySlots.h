#pragma once
// The slot components of the inventory window: plain holders of one slot's elements. The
// components they point to sit on the same object; UIInventory does all the work.
#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIImage.h"
#include "engine/gui/UIText.h"

namespace vox {

class GameObject;
class UIDragAndDropable;
class UIShowToolTip;

class UIInventorySlot : public Component {
 public:
  UIShowToolTip* tooltip = nullptr;
  UIButton button;
  UIDragAndDropable* dragAndDropable = nullptr;
  UIImage image;
  GameObject* amountOverlay = nullptr;
  UIText amountText;
};

class UIEquipmentSlot : public Component {
 public:
  UIShowToolTip* tooltip = nullptr;
  UIDragAndDropable* dragAndDropable = nullptr;
  UIImage image;
  GameObject* categoryOverlay = nullptr;
  UIText categoryText;
};

class UICraftingIngredientSlot : public Component {
 public:
  UIShowToolTip* tooltip = nullptr;
  UIDragAndDropable* dragAndDropable = nullptr;
  UIImage image;
  GameObject* amountOverlay = nullptr;
  UIText amountOverlayText;
};

}  // namespace vox
