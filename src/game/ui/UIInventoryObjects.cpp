/*
 * Assembles the object trees of the toolbar and the inventory and links their components by plain
 * pointers. The Make functions for slots, tooltip boxes and drag images are handed over as
 * templates to the components that need such objects; the crafting result is the one slot
 * CreatePanels builds directly. Controllers go on the outer objects and drawing windows on the
 * child panels, so deactivating a panel stops its drawing while the controller stays active and
 * can open it again.
 */
#include "game/ui/UIInventoryObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventorySlots.h"
#include "game/ui/UIInventoryWindow.h"
#include "game/ui/UIKeepInScreen.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIPlacement.h"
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
  // A provisional name: SlotIndexOf reads it as 0 until an index is written over it, as
  // UIInventory does for the slots in its lists.
  GameObject& object = scene.CreateObject("Slot");
  // The drag component sends this tag as the slot's kind, so the text is part of the message to
  // PlayerDndHandling and not just a label.
  object.SetTag(Tag(kind));
  auto& drag = object.AddComponent<UIDragAndDropable>();
  // Passed as a function, not called: OnBeginDrag makes a fresh image object for each drag.
  drag.drageeTemplate = MakeDragImage;
  auto& tooltip = object.AddComponent<UIShowToolTip>();
  tooltip.tooltipTemplate = MakeToolTipBox;
  // The pointer handlers in UIDragAndDropable skip an inactive tooltip, so a new slot shows none
  // until its tooltip is enabled.
  tooltip.SetEnabled(false);
  return SlotBase{&object, &drag, &tooltip};
}

// A slot object of `kind` with its holder component of class Slot pointing at its parts.
template <class Slot>
Slot& MakeSlot(Scene& scene, const char* kind) {
  const SlotBase base = MakeSlotBase(scene, kind);
  auto& slot = base.object->AddComponent<Slot>();
  slot.tooltip = base.tooltip;
  slot.dragAndDropable = base.dragAndDropable;
  // Read at the moment a drag begins, so the drag image takes whatever sprite the slot shows then.
  // It points into the holder component, which therefore has to stay in place as long as the drag
  // component uses it.
  slot.dragAndDropable->image = &slot.image;
  return slot;
}

GameObject& MakeInventorySlot(Scene& scene) {
  auto& slot = MakeSlot<UIInventorySlot>(scene, "InventorySlot");
  slot.amountOverlay = &MakeChild(slot.Object(), "Amount");
  return slot.Object();
}

GameObject& MakeEquipmentSlot(Scene& scene) {
  auto& slot = MakeSlot<UIEquipmentSlot>(scene, "EquipmentSlot");
  slot.categoryOverlay = &MakeChild(slot.Object(), "Category");
  return slot.Object();
}

GameObject& MakeCraftingIngredientSlot(Scene& scene) {
  auto& slot = MakeSlot<UICraftingIngredientSlot>(scene, "CraftingIngredientSlot");
  slot.amountOverlay = &MakeChild(slot.Object(), "Amount");
  return slot.Object();
}

GameObject& MakeToolbarSlot(Scene& scene) {
  auto& slot = MakeSlot<UIToolbarSlot>(scene, "ToolbarSlot");
  // OnPointerClick does nothing while useClick is false. The inventory slots leave it so, because
  // UIInventoryWindow passes their clicks to a UIButton instead.
  slot.dragAndDropable->useClick = true;
  slot.amountOverlay = &MakeChild(slot.Object(), "Amount");
  slot.selectionOutline = &MakeChild(slot.Object(), "Selection");
  return slot.Object();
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
  // Only the child panel is switched off; the UIToolbar component sits on the parent object, which
  // stays active.
  toolbarPanel.SetActive(false);
  built.toolbar = &toolbar;

  GameObject& inventoryObject = scene.CreateObject("UIInventory");
  GameObject& panel = MakeChild(inventoryObject, "InventoryPanel");
  auto& inventory = inventoryObject.AddComponent<UIInventory>();
  inventory.panel = &panel;
  // A window a person can move by its title bar and close with its button (closing it closes the
  // panel: the panel is open exactly while active), kept on the screen.
  panel.AddComponent<UIPlacement>();
  auto& window = panel.AddComponent<UIInventoryWindow>();
  window.inventory = &inventory;
  auto& titleBar = MakeChild(panel, "TitleBar").AddComponent<UIWindow>();
  titleBar.title = "Inventory";
  titleBar.onClose = UIWindow::CloseOption::DeactivateWindow;
  window.titleBar = &titleBar;
  // Works on the rect of the UIPlacement added to this same panel above; without one it would do
  // nothing.
  panel.AddComponent<UIKeepInScreen>();
  inventory.inventorySlotTemplate = MakeInventorySlot;
  inventory.inventoryContent = &MakeChild(panel, "InventoryContent");
  inventory.equipmentSlotTemplate = MakeEquipmentSlot;
  inventory.equipmentContent = &MakeChild(panel, "EquipmentContent");
  inventory.craftingIngredientSlotTemplate = MakeCraftingIngredientSlot;
  inventory.craftingIngredientContent = &MakeChild(panel, "CraftingIngredientContent");
  // The result is a single fixed slot, so it is made here and not through a template. It has no
  // holder component: UIInventory itself keeps its image, drag component and tooltip.
  const SlotBase result = MakeSlotBase(scene, "CraftingResultSlot");
  // Not a number, so SlotIndexOf gives 0 for this slot; its tag is what tells it from slot 0 of
  // the other kinds.
  result.object->name = "CraftingResult";
  result.object->SetParent(&panel);
  result.dragAndDropable->image = &inventory.craftingResultImage;
  inventory.craftingResultDragAndDropable = result.dragAndDropable;
  inventory.craftingResultToolTip = result.tooltip;
  // Deactivated last, once the whole tree hangs below it; the hot key in UIInventory opens it.
  panel.SetActive(false);
  built.inventory = &inventory;

  return built;
}

}  // namespace vox
