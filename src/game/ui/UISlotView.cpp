/*
 * Draws item slots and translates an item into what a slot shows. ShowSlotItem and ShowSlotAmount
 * write an item's state into the slot's image, tooltip, drag flag and amount text; DrawSlot later
 * paints from that state and knows nothing of the item. DrawSlot also places the pointer area and
 * records the slot's screen position in its object, which the tooltip reads. The layers are
 * painted back to front: frame, icon, caption or amount, key label, selection outline.
 */
#include "game/ui/UISlotView.h"

#include <cfloat>

#include <imgui.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "game/data/ItemTemplate.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIShowToolTip.h"

namespace vox {

namespace {
const ImU32 kSlotFill = IM_COL32(24, 26, 32, 230);
const ImU32 kSlotBorder = IM_COL32(78, 84, 98, 255);
const ImU32 kSlotHover = IM_COL32(150, 160, 185, 255);
const ImU32 kSlotDrop = IM_COL32(120, 200, 120, 255);
const ImU32 kSelected = IM_COL32(240, 200, 80, 255);
const ImU32 kTextShadow = IM_COL32(0, 0, 0, 230);

// The shadow is the same text one pixel right and down, drawn first so that the coloured text
// covers it.
void TextWithShadow(ImDrawList* draw, ImFont* font, float size, ImVec2 at, ImU32 colour, const std::string& text) {
  draw->AddText(font, size, ImVec2(at.x + 1.0f, at.y + 1.0f), kTextShadow, text.c_str());
  draw->AddText(font, size, at, colour, text.c_str());
}
}  // namespace

int SlotScaleFor(float screenHeight) { return screenHeight >= 600.0f ? 3 : screenHeight >= 400.0f ? 2 : 1; }

void DrawSlot(UIDragAndDropable& slot, UIImage& image, const SlotDecor& decor) {
  const float slotSize = SlotSizeFor(decor.scale);
  const float iconSize = 16.0f * static_cast<float>(decor.scale);
  // Text shrinks less than the art: at scale 2 the icon drops from 48 to 32 pixels while a 16
  // pixel amount becomes 12.8, and at scale 1 the icon is 16 and the amount 10.4.
  const float textScale = decor.scale >= 3 ? 1.0f : decor.scale == 2 ? 0.8f : 0.65f;
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max(min.x + slotSize, min.y + slotSize);
  slot.Object().transform.position = glm::vec3(min.x, min.y, 0.0f);
  // Placed before the painting, since the border colour below depends on this area's hover and
  // drop state.
  slot.area.Draw(slotSize, slotSize);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(min, max, kSlotFill, 4.0f);
  // A drop target wins over plain hover, so a slot that is both gets the drop colour.
  const ImU32 border = slot.area.DropHovered() ? kSlotDrop : slot.area.Hovered() ? kSlotHover : kSlotBorder;
  draw->AddRect(min, max, border, 4.0f, 0, 1.5f);
  // The frame is 8 pixels larger than the icon at each scale, so the inset is 4.
  const float inset = (slotSize - iconSize) * 0.5f;
  image.DrawAt(min.x + inset, min.y + inset, iconSize);

  ImFont* bold = GetGuiFont(GuiFont::Bold);
  ImFont* regular = GetGuiFont(GuiFont::Regular);
  if (decor.caption != nullptr && decor.caption->shown && !image.Visible()) {
    const std::string& text = decor.caption->text;
    // Long category names shrink to fit inside the frame.
    float size = 13.0f * textScale;
    ImVec2 extent = regular->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    // Leaves 3 pixels on each side. In a 56 pixel slot the limit is 50: a caption 65 wide at size
    // 13 is scaled to 13 * 50 / 65 = 10, then measured again so that it is centred by its new
    // extent.
    if (extent.x > slotSize - 6.0f) {
      size *= (slotSize - 6.0f) / extent.x;
      extent = regular->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    }
    draw->AddText(regular, size, ImVec2(min.x + (slotSize - extent.x) * 0.5f, min.y + (slotSize - extent.y) * 0.5f),
                  IM_COL32(150, 155, 170, 200), text.c_str());
  }
  if (decor.amount != nullptr && decor.amount->shown) {
    const std::string& text = decor.amount->text;
    const float size = 16.0f * textScale;
    const ImVec2 extent = bold->CalcTextSizeA(size, slotSize, 0.0f, text.c_str());
    // Anchored to the bottom right corner by the measured extent, so longer numbers grow to the
    // left.
    TextWithShadow(draw, bold, size, ImVec2(max.x - extent.x - 4.0f, max.y - extent.y - 2.0f), IM_COL32_WHITE, text);
  }
  if (decor.hotkey != nullptr && decor.hotkey->shown) {
    TextWithShadow(draw, regular, 13.0f * textScale, ImVec2(min.x + 4.0f, min.y + 2.0f), IM_COL32(210, 210, 220, 230),
                   decor.hotkey->text);
  }
  // Lies 2 pixels outside the frame and is drawn last, so the hover or drop border stays visible
  // inside it.
  if (decor.selected) draw->AddRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), kSelected, 5.0f, 0, 3.0f);
}

void ShowSlotItem(const Item& item, UIImage& image, UIShowToolTip* tooltip, UIDragAndDropable* slot) {
  const bool filled = item.valid;
  if (slot != nullptr) slot->dragable = filled;
  // Disabling the tooltip also removes a box already on screen, so a slot emptied under the
  // pointer does not keep describing the old item.
  if (tooltip != nullptr) tooltip->SetEnabled(filled);
  if (!filled) {
    image.color = UIColor::Clear();
    // The sprite is cleared along with the colour, so no earlier icon is left behind in an empty
    // slot.
    image.sprite.clear();
    return;
  }
  image.color = UIColor::OpaqueWhite();
  // A name without a template (data from a newer server) still shows as a filled slot.
  if (!TemplateExists(item)) {
    image.sprite.clear();
    // With no template there is nothing to build a tooltip from, so the bare item name stands in.
    if (tooltip != nullptr) tooltip->text = item.name;
    return;
  }
  const ItemTemplate& itemTemplate = TemplateOf(item);
  // An empty image name must stay empty: joined to the assets folder it would give the folder's
  // own path as a sprite.
  const std::string sprite = itemTemplate.image.empty() ? std::string() : (AssetsDir() / itemTemplate.image).string();
  if (image.sprite != sprite) image.sprite = sprite;
  if (tooltip != nullptr) tooltip->text = Tooltip(item);
}

void ShowSlotAmount(const Item& item, GameObject* overlay, UIText& text) {
  // The validity check comes first because an empty slot's item may still carry an amount.
  const bool shown = item.valid && item.amount > 1;
  if (overlay != nullptr) overlay->SetActive(shown);
  text.shown = shown;
  // While hidden the old number stays in the text, so readers must go by `shown`.
  if (shown) text.text = std::to_string(item.amount);
}

}  // namespace vox
