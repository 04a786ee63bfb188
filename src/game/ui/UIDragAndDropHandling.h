#pragma once
// The local player's drag-and-drop dispatcher. A drop of one slot on another arrives as the pair of
// slot kinds and indices (OnDragAndDrop); it is dispatched by the handler name "OnDnd_" + source
// kind + "_" + target kind, and each handler decides which one player command the gesture means.
// Pairs without a handler do nothing. The server checks every command.
//
// It lives on the player object and only on the local player's: a copy that finds itself on any
// other player's object at its start removes itself. The interface attaches it (Attach).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace vox {

class Player;

// The one player command a drag-and-drop handler sends, as a value.
struct DndCommand {
  enum class Kind {
    SwapInventoryInventory,
    InventorySplit,
    InventoryMerge,
    SwapInventoryEquip,
    SwapInventoryCraftingItems,
    SwapCraftingItemsCraftingItems,
    CraftingItemsSplit,
    CraftingItemsMerge,
    Craft,
  };
  Kind kind;
  int32_t first = 0;
  int32_t second = 0;  // unused by Craft
  friend bool operator==(const DndCommand&, const DndCommand&) = default;
};

// The command's player method name ("CmdSwapInventoryEquip").
std::string_view CommandName(DndCommand::Kind kind);

class PlayerDndHandling : public Component {
 public:
  Player* player = nullptr;
  // Sends a handler's command; by default as the player's command. Replaceable to watch them.
  std::function<void(const DndCommand&)> send;

  // The dispatcher of the player's object, added when it has none.
  static PlayerDndHandling& Attach(Player& player);

  void OnDragAndDrop(const std::string& fromType, int from, const std::string& toType, int to);
  void OnDragAndClear(const std::string& type, int from);

  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

  // The handlers; args are the source and target indices.
  void OnDnd_InventorySlot_InventorySlot(const HandlerArgs& args);
  void OnDnd_InventorySlot_EquipmentSlot(const HandlerArgs& args);
  void OnDnd_EquipmentSlot_InventorySlot(const HandlerArgs& args);
  void OnDnd_InventorySlot_ToolbarSlot(const HandlerArgs& args);
  void OnDnd_ToolbarSlot_ToolbarSlot(const HandlerArgs& args);
  void OnDnd_EquipmentSlot_ToolbarSlot(const HandlerArgs& args);
  void OnDnd_InventorySlot_CraftingIngredientSlot(const HandlerArgs& args);
  void OnDnd_CraftingIngredientSlot_InventorySlot(const HandlerArgs& args);
  void OnDnd_CraftingIngredientSlot_CraftingIngredientSlot(const HandlerArgs& args);
  void OnDnd_CraftingResultSlot_InventorySlot(const HandlerArgs& args);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Merge two stacks of one item, else split with Shift held, else swap.
  void StackRule(bool inventoryList, int32_t from, int32_t to);
  void Send(const DndCommand& command);
};

}  // namespace vox
