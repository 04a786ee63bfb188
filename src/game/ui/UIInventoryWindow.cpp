/*
 * Draws the inventory window in one pass: it measures the three sections from their numbers of
 * slot objects, settles the window's corner and size, then draws the title bar and the sections
 * from left to right. It shows what UIInventory has put into the slots and changes no items
 * itself, only passing clicks on. With a UIPlacement on the object, the corner is read from its
 * rect and the size written to it, so a move made by another component carries over to the next
 * drawing. The size is worked out before anything is drawn, so the widths used there must match
 * the steps taken while drawing.
 */
#include "game/ui/UIInventoryWindow.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventorySlots.h"
#include "game/ui/UISlotView.h"
#include "game/ui/UIPlacement.h"
#include "game/ui/UIWindow.h"

namespace vox {

namespace {
constexpr float kStep = kSlotSize + kSlotSpacing;
constexpr float kSectionGap = 28.0f;
constexpr float kHeadingHeight = 30.0f;
constexpr float kBarGap = 10.0f;  // between the title bar and the headings

// No spacing follows the last column: two columns take two slots and one gap.
float GridWidth(int columns) { return columns * kStep - kSlotSpacing; }
float GridHeight(size_t count, int columns) {
  // Rounds up, so a partly filled row counts: 13 slots in 6 columns give (13 + 5) / 6 = 3 rows,
  // while 12 give 17 / 6 = 2. The number of columns must be above 0, as it is the divisor.
  const size_t rows = (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
  return rows == 0 ? 0.0f : static_cast<float>(rows) * kStep - kSlotSpacing;
}

void Heading(ImVec2 at, const char* text) {
  ImGui::SetCursorScreenPos(at);
  ImGui::PushFont(GetGuiFont(GuiFont::Bold));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.93f, 0.86f, 0.66f, 1.0f));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// Lays the children of `content` out in a grid from `origin`, each drawn by `draw`.
template <class Draw>
void Grid(GameObject* content, ImVec2 origin, int columns, Draw draw) {
  if (content == nullptr) return;
  const auto children = content->Children();
  for (size_t i = 0; i < children.size(); ++i) {
    // Fills row by row: in 6 columns, child 7 lands in column 1 of row 1. Each slot gets an
    // absolute position, so what one slot draws doesn't shift the next.
    const float x = origin.x + static_cast<float>(i % static_cast<size_t>(columns)) * kStep;
    const float y = origin.y + static_cast<float>(i / static_cast<size_t>(columns)) * kStep;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    draw(*children[i]);
  }
}
}  // namespace

void UIInventoryWindow::OnGui() {
  if (inventory == nullptr) return;
  UIInventory& panel = *inventory;
  // Counts the slot objects and not the player's list, so the window is sized for exactly the
  // children that Grid walks over.
  const size_t inventoryCount = panel.inventoryContent != nullptr ? panel.inventoryContent->Children().size() : 0;
  const size_t equipmentCount = panel.equipmentContent != nullptr ? panel.equipmentContent->Children().size() : 0;
  const size_t craftingCount =
      panel.craftingIngredientContent != nullptr ? panel.craftingIngredientContent->Children().size() : 0;

  // The 44 pixels hold the arrow: 8 before it, 28 for its length and 8 after it, followed by the
  // result slot. They must change together with the arrow's offsets further down.
  const float craftingWidth = GridWidth(craftingColumns) + 44.0f + kSlotSize;
  const float width = GridWidth(equipmentColumns) + kSectionGap + GridWidth(inventoryColumns) + kSectionGap + craftingWidth;
  // The tallest section sets the height. One slot is the least, because the result slot needs its
  // room even when all the lists are empty.
  const float height = kHeadingHeight + std::max({GridHeight(inventoryCount, inventoryColumns),
                                                  GridHeight(equipmentCount, equipmentColumns),
                                                  GridHeight(craftingCount, craftingColumns), kSlotSize});
  const ImVec2 padding(22.0f, 18.0f);
  const ImVec2 contentSize(width + 2.0f * padding.x, height + 2.0f * padding.y);
  const float barHeight = titleBar != nullptr ? ImGui::GetFrameHeight() + kBarGap : 0.0f;
  const ImVec2 size(contentSize.x, contentSize.y + barHeight);
  ImVec2 corner;
  if (auto* placement = Object().GetComponent<UIPlacement>()) {
    // A reference, so the writes below land in the placement itself, where UIKeepInScreen clamps
    // them and the next pass finds them again.
    UIRect& rect = placement->rect;
    if (centre_) {
      const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
      rect.x = centre.x - size.x * 0.5f;
      rect.y = centre.y - size.y * 0.5f - 30.0f;
      // Settled once the slots are there (the first frames may come before the player's lists).
      centre_ = inventoryCount == 0;
    }
    // Written on every pass, as the number of slots may change, while x and y stay as they are
    // once the window has been centred. Clamping into the screen needs these sizes to be current.
    rect.width = size.x;
    rect.height = size.y;
    corner = ImVec2(rect.x, rect.y);
  } else {
    // Nothing remembers a position without a placement, so the window is centred anew on every
    // pass.
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    corner = ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f - 30.0f);
  }
  ImGui::SetNextWindowPos(corner, ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.07f, 0.08f, 0.10f, 0.86f));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.40f, 0.42f, 0.50f, 0.9f));
  // The corner set above is the only source of the position: NoMove keeps ImGui from dragging the
  // window by itself, and NoSavedSettings keeps it from storing a place of its own.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse;
  if (ImGui::Begin("##inventory", nullptr, flags)) {
    if (titleBar != nullptr) {
      titleBar->DrawTitleBar();
      // Starts the content below the last item that DrawTitleBar submitted, so no other item may
      // come between the two calls. The x stays at the window's left padding.
      ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, ImGui::GetItemRectMax().y + kBarGap));
    }
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    float x = origin.x;
    const float slotsY = origin.y + kHeadingHeight;

    Heading(ImVec2(x, origin.y), "Equipment");
    Grid(panel.equipmentContent, ImVec2(x, slotsY), equipmentColumns, [](GameObject& object) {
      if (auto* slot = object.GetComponent<UIEquipmentSlot>(); slot != nullptr && slot->dragAndDropable != nullptr) {
        SlotDecor decor;
        decor.caption = &slot->categoryText;
        DrawSlot(*slot->dragAndDropable, slot->image, decor);
      }
    });
    x += GridWidth(equipmentColumns) + kSectionGap;

    Heading(ImVec2(x, origin.y), "Inventory");
    Grid(panel.inventoryContent, ImVec2(x, slotsY), inventoryColumns, [](GameObject& object) {
      if (auto* slot = object.GetComponent<UIInventorySlot>(); slot != nullptr && slot->dragAndDropable != nullptr) {
        SlotDecor decor;
        decor.amount = &slot->amountText;
        // Drawn before the click is tested, since drawing is what places the slot's area for this
        // frame.
        DrawSlot(*slot->dragAndDropable, slot->image, decor);
        // A click (press and release, not a drag) on the slot is the button's.
        if (slot->dragAndDropable->area.Clicked(PointerButton::Primary)) slot->button.Click();
      }
    });
    x += GridWidth(inventoryColumns) + kSectionGap;

    Heading(ImVec2(x, origin.y), "Crafting");
    const float craftingHeight = GridHeight(craftingCount, craftingColumns);
    Grid(panel.craftingIngredientContent, ImVec2(x, slotsY), craftingColumns, [](GameObject& object) {
      if (auto* slot = object.GetComponent<UICraftingIngredientSlot>(); slot != nullptr && slot->dragAndDropable) {
        SlotDecor decor;
        decor.amount = &slot->amountOverlayText;
        DrawSlot(*slot->dragAndDropable, slot->image, decor);
      }
    });
    const float arrowX = x + GridWidth(craftingColumns) + 8.0f;
    // The arrow and the result slot are centred on the ingredient grid, or on the height of one
    // slot when the grid is empty.
    const float middleY = slotsY + std::max(craftingHeight, kSlotSize) * 0.5f;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 arrow = IM_COL32(200, 190, 160, 220);
    // The shaft ends at 18 while the head starts at 16, so the two overlap by 2 pixels and show no
    // gap.
    draw->AddRectFilled(ImVec2(arrowX, middleY - 3.0f), ImVec2(arrowX + 18.0f, middleY + 3.0f), arrow);
    draw->AddTriangleFilled(ImVec2(arrowX + 16.0f, middleY - 10.0f), ImVec2(arrowX + 28.0f, middleY),
                            ImVec2(arrowX + 16.0f, middleY + 10.0f), arrow);
    if (panel.craftingResultDragAndDropable != nullptr) {
      // 36 is the arrow's 28 pixels plus the 8 after it; with the 8 before the arrow this makes up
      // the 44 counted in craftingWidth.
      ImGui::SetCursorScreenPos(ImVec2(arrowX + 36.0f, middleY - kSlotSize * 0.5f));
      DrawSlot(*panel.craftingResultDragAndDropable, panel.craftingResultImage, SlotDecor{});
    }
  }
  // ImGui wants End after Begin whatever Begin returned, so this stands outside the if. The pops
  // match the two colours and two style variables pushed above.
  ImGui::End();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(2);
}

}  // namespace vox
