#pragma once
// How every slot of the panels and the toolbar looks and shows an item: a dark frame with the
// 16 x 16 icon scaled three times, the amount at the bottom right, an optional caption (the
// equipment category) while empty, an optional key label and selection outline.
#include <string>

#include "engine/gui/UIImage.h"
#include "engine/gui/UIText.h"
#include "game/data/Item.h"

namespace vox {

class GameObject;
class UIDragAndDropable;
class UIShowToolTip;

constexpr float kSlotSize = 56.0f;
constexpr float kSlotIconSize = 48.0f;  // the art's 16 texels, three screen pixels each
constexpr float kSlotSpacing = 6.0f;

// The whole-number scale of the slot art for a screen height: 3 from 600 pixels up, 2 from 400,
// else 1, so the toolbar keeps to the bottom edge of a small window.
int SlotScaleFor(float screenHeight);
// The frame around an icon of that scale.
inline float SlotSizeFor(int scale) { return 16.0f * static_cast<float>(scale) + 8.0f; }

struct SlotDecor {
  int scale = 3;
  const UIText* amount = nullptr;    // shown when not null and shown
  const UIText* caption = nullptr;   // shown when not null, shown, and no icon
  const UIText* hotkey = nullptr;    // small label at the top left
  bool selected = false;             // the outline of the toolbar's selected slot
};

// Draws one slot at the ImGui cursor and places its pointer area; the slot's object takes the
// slot's top-left corner as its position (where a tooltip or a drag image starts).
void DrawSlot(UIDragAndDropable& slot, UIImage& image, const SlotDecor& decor);

// The filled (valid item) or empty look of a slot: icon, tooltip text and enable, drag enable.
void ShowSlotItem(const Item& item, UIImage& image, UIShowToolTip* tooltip, UIDragAndDropable* slot);
// The amount overlay: shown exactly when the amount is above 1, with the amount in decimal.
void ShowSlotAmount(const Item& item, GameObject* overlay, UIText& text);

}  // namespace vox
