/*
 * Copies the local player's item lists into slot objects while the inventory panel is open. Update
 * attaches the drag handling, applies the hot key and sets the cursor lock in that order, then
 * refreshes the three sections. Each section has BalanceTemplates match its slot objects to the
 * list's size and then fills child i from entry i. Position among the children is thus the link
 * between list and slots, and the index written into the slot's name is what a drag reports later.
 */
#include "game/ui/UIInventory.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/common/Utils.h"
#include "game/data/ItemTemplate.h"
#include "game/data/RecipeTemplate.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"
#include "game/ui/UIDragAndDropHandling.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIInventorySlots.h"
#include "game/ui/UIShowToolTip.h"
#include "game/ui/UISlotView.h"

namespace vox {

namespace {
// Null both when there is no child at the index and when the child lacks the component; the
// callers skip such a slot.
template <class Slot>
Slot* SlotAt(GameObject& content, size_t index) {
  return index < content.Children().size() ? content.Children()[index]->GetComponent<Slot>() : nullptr;
}

// SlotIndexOf reads this name back when a drag ends, so child 7 has to be called "7" for the
// message to mean entry 7. The name is written only when it differs, which spares the assignment
// on frames where nothing moved.
void NameSlot(UIDragAndDropable* slot, size_t index) {
  if (slot == nullptr) return;
  const std::string name = std::to_string(index);
  if (slot->Object().name != name) slot->Object().name = name;
}
}  // namespace

bool UIInventory::IsOpen() const { return panel != nullptr && panel->ActiveSelf(); }

void UIInventory::SetOpen(bool open) {
  if (panel != nullptr) panel->SetActive(open);
}

void UIInventory::Update() {
  Player* player = ClientLocalPlayer(GetScene());
  if (player == nullptr) return;
  PlayerDndHandling::Attach(*player);
  // Toggled before the cursor lock and the open check below, so both follow the new state in the
  // same frame.
  if (Input::Of(GetScene()).GetButtonDown(hotKey) && !AnyInputActive(GetScene())) SetOpen(!IsOpen());
  // Set on each update and not just on the hot key, so the look also comes back when the panel is
  // closed by its title bar.
  if (auto* controller = player->Object().GetComponent<FirstPersonControllerImproved>()) {
    controller->mouseLook.SetCursorLock(!IsOpen());
  }
  if (!IsOpen()) return;
  UpdateInventory(*player);
  UpdateEquipment(*player);
  UpdateCrafting(*player);
}

void UIInventory::UpdateInventory(Player& player) {
  if (inventoryContent == nullptr) return;
  const SyncListItem& inventory = player.inventory();
  BalanceTemplates(inventorySlotTemplate, static_cast<int>(inventory.size()), *inventoryContent);
  for (size_t i = 0; i < inventory.size(); ++i) {
    auto* slot = SlotAt<UIInventorySlot>(*inventoryContent, i);
    if (slot == nullptr) continue;
    NameSlot(slot->dragAndDropable, i);
    const Item& item = inventory[i];
    if (item.valid) {
      Player* target = &player;
      const auto index = static_cast<int32_t>(i);
      slot->button.onClick = [target, index] { target->CmdUseInventoryItem(index); };
    } else {
      // Clears the handler left from when the slot held an item; otherwise a click on the emptied
      // slot would still send the command.
      slot->button.onClick = nullptr;
    }
    ShowSlotItem(item, slot->image, slot->tooltip, slot->dragAndDropable);
    ShowSlotAmount(item, slot->amountOverlay, slot->amountText);
  }
}

void UIInventory::UpdateEquipment(Player& player) {
  if (equipmentContent == nullptr) return;
  const SyncListItem& equipment = player.equipment();
  BalanceTemplates(equipmentSlotTemplate, static_cast<int>(equipment.size()), *equipmentContent);
  for (size_t i = 0; i < equipment.size(); ++i) {
    auto* slot = SlotAt<UIEquipmentSlot>(*equipmentContent, i);
    if (slot == nullptr) continue;
    NameSlot(slot->dragAndDropable, i);
    // equipmentTypes may be shorter than the equipment list. A slot beyond its end gets an empty
    // type, which hides both the overlay and the caption.
    const std::string type = i < player.equipmentTypes.size() ? player.equipmentTypes[i] : std::string();
    if (slot->categoryOverlay != nullptr) slot->categoryOverlay->SetActive(!type.empty());
    slot->categoryText.shown = !type.empty();
    const std::string noun = ParseLastNoun(type);
    slot->categoryText.text = noun.empty() ? "?" : noun;
    ShowSlotItem(equipment[i], slot->image, slot->tooltip, slot->dragAndDropable);
  }
}

void UIInventory::UpdateCrafting(Player& player) {
  // Without the ingredient content the result preview isn't refreshed either, as it is worked out
  // from the list gathered below.
  if (craftingIngredientContent == nullptr) return;
  const SyncListItem& crafting = player.craftingItems();
  BalanceTemplates(craftingIngredientSlotTemplate, static_cast<int>(crafting.size()), *craftingIngredientContent);
  std::vector<Item> ingredients;
  ingredients.reserve(crafting.size());
  for (size_t i = 0; i < crafting.size(); ++i) {
    // Gathered before the slot is looked up, so the recipe check sees the whole list, empty
    // entries included, even if a slot is missing.
    ingredients.push_back(crafting[i]);
    auto* slot = SlotAt<UICraftingIngredientSlot>(*craftingIngredientContent, i);
    if (slot == nullptr) continue;
    NameSlot(slot->dragAndDropable, i);
    ShowSlotItem(crafting[i], slot->image, slot->tooltip, slot->dragAndDropable);
    ShowSlotAmount(crafting[i], slot->amountOverlay, slot->amountOverlayText);
  }

  const RecipeTemplate* recipe = nullptr;
  // The first recipe that accepts the ingredients wins, so the order of the dictionary decides
  // between several matches.
  for (const RecipeTemplate& candidate : RecipeTemplate::dict()) {
    if (candidate.CanCraftWith(ingredients)) {
      recipe = &candidate;
      break;
    }
  }
  const auto& items = ItemTemplate::dict();
  // Is items.end() both when no recipe fits and when the recipe's result isn't among the item
  // templates. Either way the preview gets a default Item, which replaces what an earlier frame
  // showed.
  const auto result = recipe != nullptr ? items.find(recipe->result) : items.end();
  // One unit: crafting makes one item at a time.
  const Item made = result != items.end() ? MakeItem(result->second, 1) : Item{};
  ShowSlotItem(made, craftingResultImage, craftingResultToolTip, craftingResultDragAndDropable);
}

}  // namespace vox
