#pragma once
// The drag-and-drop part of a slot (inventory, equipment, toolbar, crafting ingredient or result).
// Its object says which slot it is: the tag is the slot kind ("InventorySlot", "EquipmentSlot",
// "ToolbarSlot", "CraftingIngredientSlot", "CraftingResultSlot") and the name the index in decimal
// (SlotIndexOf). Dragging it with `button` shows a drag image with the slot's icon; dropping a slot
// on it tells the local player's PlayerDndHandling the pair (source kind and index, target kind and
// index); a drag that no slot took tells it the drag ended outside. A click with `button` calls
// ClickCallback when useClick is set. The slot's drawer places `area` each frame.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIImage.h"
#include "engine/gui/UIPointerArea.h"
#include "game/ui/UIUtils.h"

namespace vox {

// A slot object's index: its name read as a decimal integer; any other name counts as 0.
int SlotIndexOf(const GameObject& slot);

class UIDragAndDropable : public Component {
 public:
  PointerButton button = PointerButton::Primary;
  UIObjectTemplate drageeTemplate;  // its object carries a UIDragImage
  GameObject* currentlyDragged = nullptr;
  bool dragable = true;
  bool dropable = true;
  bool draggedToSlot = false;
  bool useClick = false;
  std::function<void(GameObject&)> ClickCallback;
  // The slot's icon, whose sprite the drag image shows.
  const UIImage* image = nullptr;
  UIPointerArea area;

  void OnBeginDrag(const PointerEvent& event);
  void OnDrag(const PointerEvent& event);
  void OnEndDrag(const PointerEvent& event);
  void OnDrop(UIPointerArea& source, const PointerEvent& event);
  void OnPointerClick(const PointerEvent& event);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DestroyDragImage();
};

// The picture that follows the pointer during a drag, above every window. Its object's position
// is the pointer's (x, y) in screen pixels.
class UIDragImage : public GuiComponent {
 public:
  UIImage image;
  float size = 48.0f;

  void OnGui() override;
};

}  // namespace vox
