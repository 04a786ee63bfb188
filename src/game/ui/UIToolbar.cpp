/*
 * Copies the local player's toolbar into slot components and paints them with ImGui. Update sizes
 * the row of slots, then fills each slot's label, outline, picture, amount and use action from the
 * player's hotkeys, selection and inventory. OnGui reads those same slot components and holds no
 * toolbar state of its own, so what it shows is what the last Update left there. Input goes out as
 * player commands from both sides: hotkeys and scroll are polled in Update, while clicks arrive
 * through the callbacks that Update installs.
 */
#include "game/ui/UIToolbar.h"

#include <string>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/common/Utils.h"
#include "game/ui/BottomBar.h"
#include "game/entities/LocalPlayer.h"
#include "game/ui/UIDragAndDropHandling.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIShowToolTip.h"
#include "game/ui/UISlotView.h"

namespace vox {

namespace {
std::string WithoutAlpha(std::string key) {
  // Searching again from the start after each erase removes repeated matches too: "Alpha1" becomes
  // "1", and a key without the word is returned unchanged.
  for (size_t at = key.find("Alpha"); at != std::string::npos; at = key.find("Alpha")) key.erase(at, 5);
  return key;
}
}  // namespace

void UIToolbar::Update() {
  Player* player = ClientLocalPlayer(GetScene());
  // The panel is switched before the early return, so it also hides when the local player goes
  // away.
  if (panel != nullptr) panel->SetActive(player != nullptr);
  if (player == nullptr || content == nullptr) return;
  PlayerDndHandling::Attach(*player);
  Scene& scene = GetScene();
  const Input& input = Input::Of(scene);
  const int32_t size = std::max(0, player->toolbarSize);
  // The row must have its final length before the loop below, which indexes Children() up to size.
  // The callback is given to a slot only when the slot is made, so it looks the player up at click
  // time instead of keeping this frame's pointer.
  BalanceTemplates(slotTemplate, size, *content, [&scene](GameObject& slot) {
    if (Player* owner = ClientLocalPlayer(scene)) owner->CmdToolbarSelect(SlotIndexOf(slot));
  });
  const SyncListItem& inventory = player->inventory();
  for (int32_t i = 0; i < size; ++i) {
    auto* slot = content->Children()[static_cast<size_t>(i)]->GetComponent<UIToolbarSlot>();
    if (slot == nullptr) continue;
    const std::string name = std::to_string(i);
    if (slot->dragAndDropable != nullptr && slot->dragAndDropable->Object().name != name) {
      slot->dragAndDropable->Object().name = name;
    }
    const int32_t k = player->ToolbarToInventory(i);
    // A hotkey list shorter than the toolbar gives an empty key: the slot shows no label and the
    // button check below is skipped.
    const std::string key = static_cast<size_t>(i) < player->toolbarHotkeys.size() ? player->toolbarHotkeys[i] : "";
    slot->hotkeyText.text = WithoutAlpha(key);
    if (!key.empty() && input.GetButtonDown(key) && !AnyInputActive(scene)) player->CmdToolbarSelect(i);
    if (slot->selectionOutline != nullptr) slot->selectionOutline->SetActive(i == player->toolbarSelection());
    // An index outside the inventory yields a default Item instead of an out-of-range read.
    const bool inRange = k >= 0 && static_cast<size_t>(k) < inventory.size();
    const Item item = inRange ? inventory[static_cast<size_t>(k)] : Item{};
    if (item.valid) {
      Player* target = player;
      // The action holds k by value and is replaced on each Update, so it follows the slot when
      // the toolbar maps to another inventory entry. An invalid item clears it, or the slot would
      // keep the action of its former item.
      slot->button.onClick = [target, k] { target->CmdUseInventoryItem(k); };
    } else {
      slot->button.onClick = nullptr;
    }
    ShowSlotItem(item, slot->image, slot->tooltip, slot->dragAndDropable);
    ShowSlotAmount(item, slot->amountOverlay, slot->amountText);
  }
  const int scroll = GetAxisRawScrollUniversal(input);
  // Mod brings the result back into the row: with 10 slots, selection 0 and scroll 1 it receives
  // -1, and selection 9 with scroll -1 gives 10. The size check prevents a modulus of zero.
  if (scroll != 0 && size > 0) player->CmdToolbarSelect(Mod(player->toolbarSelection() - scroll, size));
}

void UIToolbarWindow::OnGui() {
  if (toolbar == nullptr || toolbar->content == nullptr) return;
  const auto slots = toolbar->content->Children();
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const int scale = SlotScaleFor(screen.y);
  const float slotSize = SlotSizeFor(scale);
  const float step = slotSize + kSlotSpacing;
  const ImVec2 padding(2.0f + 2.0f * static_cast<float>(scale), 2.0f + 2.0f * static_cast<float>(scale));
  // Each slot adds one step, but the last needs no spacing after it, so one spacing comes off. At
  // scale 2 the padding is 6 pixels a side, and the window stands 8 pixels above the screen's
  // bottom edge.
  const ImVec2 size(static_cast<float>(slots.size()) * step - kSlotSpacing + 2.0f * padding.x, slotSize + 2.0f * padding.y);
  const ImVec2 topLeft((screen.x - size.x) * 0.5f, screen.y - size.y - 4.0f * static_cast<float>(scale));
  BottomBar::Of(GetScene()).Drawn(topLeft, size);
  ImGui::SetNextWindowPos(topLeft, ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.07f, 0.08f, 0.10f, 0.78f));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.40f, 0.42f, 0.50f, 0.9f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (ImGui::Begin("##toolbar", nullptr, flags)) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    for (size_t i = 0; i < slots.size(); ++i) {
      auto* slot = slots[i]->GetComponent<UIToolbarSlot>();
      if (slot == nullptr || slot->dragAndDropable == nullptr) continue;
      // The position comes from the index, so a child skipped above leaves a gap and does not
      // shift the later slots.
      ImGui::SetCursorScreenPos(ImVec2(origin.x + static_cast<float>(i) * step, origin.y));
      SlotDecor decor;
      decor.scale = scale;
      decor.amount = &slot->amountText;
      decor.hotkey = &slot->hotkeyText;
      decor.selected = slot->selectionOutline != nullptr && slot->selectionOutline->ActiveSelf();
      DrawSlot(*slot->dragAndDropable, slot->image, decor);
      if (slot->dragAndDropable->area.Clicked(PointerButton::Secondary)) slot->button.Click();
    }
  }
  // ImGui needs End even when Begin returned false, and the pops must match the two colours and
  // two style variables pushed above.
  ImGui::End();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(2);
}

}  // namespace vox
