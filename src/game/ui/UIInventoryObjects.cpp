#include "game/ui/UIInventoryObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventorySlots.h"
#include "game/ui/UIInventoryWindow.h"
#include "game/ui/UIShowToolTip.h"
#include "game/ui/UIToolbar.h"

namespace vox {

namespace {

GameObject& MakeDragImage(Scene& scene) {
  GameObject& object = scene.CreateObject("DragImage");
  object.AddComponent<UIDragImage>();
  return object;
}

GameObject& MakeToolTipBox(Scene& scene) {
  GameObject& object = scene.CreateObject("ToolTip");
  object.AddComponent<UIToolTipBox>();
  return object;
}

GameObject& MakeChild(GameObject& parent, const char* name) {
  GameObject& child = parent.GetScene().CreateObject(name);
  child.SetParent(&parent);
  return child;
}

// The object of a slot of `kind`: its drag component and tooltip.
struct SlotBase {
  GameObject* object;
  UIDragAndDropable* dragAndDropable;
  UIShowToolTip* tooltip;
};

SlotBase MakeSlotBase(Scene& scene, const char* kind) {
  GameObject& object = scene.CreateObject("Slot");
  object.tag = kind;
  auto& drag = object.AddComponent<UIDragAndDropable>();
  drag.drageeTemplate = MakeDragImage;
  auto& tooltip = object.AddComponent<UIShowToolTip>();
  tooltip.tooltipTemplate = MakeToolTipBox;
  tooltip.SetEnabled(false);
  return SlotBase{&object, &drag, &tooltip};
}

GameObject& MakeInventorySlot(Scene& scene) {
  const SlotBase base = MakeSlotBase(scene, "InventorySlot");
  auto& slot = base.object->AddComponent<UIInventorySlot>();
  slot.tooltip = base.tooltip;
  slot.dragAndDropable = base.dragAndDropable;
  slot.dragAndDropable->image = &slot.image;
  slot.amountOverlay = &MakeChild(*base.object, "Amount");
  return *base.object;
}

GameObject& MakeEquipmentSlot(Scene& scene) {
  const SlotBase base = MakeSlotBase(scene, "EquipmentSlot");
  auto& slot = base.object->AddComponent<UIEquipmentSlot>();
  slot.tooltip = base.tooltip;
  slot.dragAndDropable = base.dragAndDropable;
  slot.dragAndDropable->image = &slot.image;
  slot.categoryOverlay = &MakeChild(*base.object, "Category");
  return *base.object;
}

GameObject& MakeCraftingIngredientSlot(Scene& scene) {
  const SlotBase base = MakeSlotBase(scene, "CraftingIngredientSlot");
  auto& slot = base.object->AddComponent<UICraftingIngredientSlot>();
  slot.tooltip = base.tooltip;
  slot.dragAndDropable = base.dragAndDropable;
  slot.dragAndDropable->image = &slot.image;
  slot.amountOverlay = &MakeChild(*base.object, "Amount");
  return *base.object;
}

GameObject& MakeToolbarSlot(Scene& scene) {
  const SlotBase base = MakeSlotBase(scene, "ToolbarSlot");
  base.dragAndDropable->useClick = true;
  auto& slot = base.object->AddComponent<UIToolbarSlot>();
  slot.tooltip = base.tooltip;
  slot.dragAndDropable = base.dragAndDropable;
  slot.dragAndDropable->image = &slot.image;
  slot.amountOverlay = &MakeChild(*base.object, "Amount");
  slot.selectionOutline = &MakeChild(*base.object, "Selection");
  return *base.object;
}

}  // namespace

PanelObjects CreatePanels(Scene& scene) {
  PanelObjects built;

  GameObject& toolbarObject = scene.CreateObject("UIToolbar");
  GameObject& toolbarPanel = MakeChild(toolbarObject, "ToolbarPanel");
  auto& toolbar = toolbarObject.AddComponent<UIToolbar>();
  toolbar.panel = &toolbarPanel;
  toolbar.slotTemplate = MakeToolbarSlot;
  toolbar.content = &MakeChild(toolbarPanel, "ToolbarContent");
  toolbarPanel.AddComponent<UIToolbarWindow>().toolbar = &toolbar;
  toolbarPanel.SetActive(false);
  built.toolbar = &toolbar;

  GameObject& inventoryObject = scene.CreateObject("UIInventory");
  GameObject& panel = MakeChild(inventoryObject, "InventoryPanel");
  auto& inventory = inventoryObject.AddComponent<UIInventory>();
  inventory.panel = &panel;
  panel.AddComponent<UIInventoryWindow>().inventory = &inventory;
  inventory.inventorySlotTemplate = MakeInventorySlot;
  inventory.inventoryContent = &MakeChild(panel, "InventoryContent");
  inventory.equipmentSlotTemplate = MakeEquipmentSlot;
  inventory.equipmentContent = &MakeChild(panel, "EquipmentContent");
  inventory.craftingIngredientSlotTemplate = MakeCraftingIngredientSlot;
  inventory.craftingIngredientContent = &MakeChild(panel, "CraftingIngredientContent");
  const SlotBase result = MakeSlotBase(scene, "CraftingResultSlot");
  result.object->name = "CraftingResult";
  result.object->SetParent(&panel);
  result.dragAndDropable->image = &inventory.craftingResultImage;
  inventory.craftingResultDragAndDropable = result.dragAndDropable;
  inventory.craftingResultToolTip = result.tooltip;
  panel.SetActive(false);
  built.inventory = &inventory;

  return built;
}

}  // namespace vox
