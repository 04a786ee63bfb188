/*
 * Turns a drop between two slots into at most one player command. OnDragAndDrop builds a handler
 * name from the two slot kinds, CallHandler looks it up in a table, and the handler puts the
 * indices in the order its command expects. Drops within the inventory or within the crafting
 * slots, and those onto the toolbar, share StackRule, which picks merge, split or swap. Commands
 * leave through Send, so a replaced `send` sees them all.
 */
#include "game/ui/UIDragAndDropHandling.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/HandlerTable.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/entities/LocalPlayer.h"
#include "game/entities/Player.h"

namespace vox {

namespace {
// The button of either Shift key (assets/bindings.json).
constexpr const char* kShiftButton = "Shift";

// A missing argument, or one that is not an int, reads as 0. OnDragAndDrop passes both indices as
// ints, so the fallback matters only for other callers of CallHandler.
int32_t IndexArg(const HandlerArgs& args, size_t at) {
  if (at >= args.size()) return 0;
  if (const int* value = std::get_if<int>(&args[at])) return *value;
  return 0;
}

// A new Kind needs a case here and in CommandName. Neither switch has a default, so compiler
// warnings can point out a missing case; here an unmatched kind would send nothing.
void SendAsPlayerCommand(Player& player, const DndCommand& command) {
  using Kind = DndCommand::Kind;
  const int32_t a = command.first;
  const int32_t b = command.second;
  switch (command.kind) {
    case Kind::SwapInventoryInventory: player.CmdSwapInventoryInventory(a, b); break;
    case Kind::InventorySplit: player.CmdInventorySplit(a, b); break;
    case Kind::InventoryMerge: player.CmdInventoryMerge(a, b); break;
    case Kind::SwapInventoryEquip: player.CmdSwapInventoryEquip(a, b); break;
    case Kind::SwapInventoryCraftingItems: player.CmdSwapInventoryCraftingItems(a, b); break;
    case Kind::SwapCraftingItemsCraftingItems: player.CmdSwapCraftingItemsCraftingItems(a, b); break;
    case Kind::CraftingItemsSplit: player.CmdCraftingItemsSplit(a, b); break;
    case Kind::CraftingItemsMerge: player.CmdCraftingItemsMerge(a, b); break;
    case Kind::Craft: player.CmdCraft(a); break;
  }
}
}  // namespace

std::string_view CommandName(DndCommand::Kind kind) {
  using Kind = DndCommand::Kind;
  switch (kind) {
    case Kind::SwapInventoryInventory: return "CmdSwapInventoryInventory";
    case Kind::InventorySplit: return "CmdInventorySplit";
    case Kind::InventoryMerge: return "CmdInventoryMerge";
    case Kind::SwapInventoryEquip: return "CmdSwapInventoryEquip";
    case Kind::SwapInventoryCraftingItems: return "CmdSwapInventoryCraftingItems";
    case Kind::SwapCraftingItemsCraftingItems: return "CmdSwapCraftingItemsCraftingItems";
    case Kind::CraftingItemsSplit: return "CmdCraftingItemsSplit";
    case Kind::CraftingItemsMerge: return "CmdCraftingItemsMerge";
    case Kind::Craft: return "CmdCraft";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Safe to repeat: a second call for the same player returns the component already there, with any
// `send` set on it.
PlayerDndHandling& PlayerDndHandling::Attach(Player& player) {
  if (auto* existing = player.Object().GetComponent<PlayerDndHandling>()) return *existing;
  return player.Object().AddComponent<PlayerDndHandling>();
}

void PlayerDndHandling::Awake() { player = Object().GetComponent<Player>(); }

// Awake takes whichever player shares the object; whether that is the local one is decided here.
// Clearing `player` and disabling the component each stop OnDragAndDrop on their own.
void PlayerDndHandling::Start() {
  if (player == nullptr || player != ClientLocalPlayer(GetScene())) {
    // Removed in all but name: a copy on another player's object never dispatches.
    player = nullptr;
    SetEnabled(false);
  }
}

// The table is built once, on the first call, and shared by all instances. Its names must match
// the slot kind strings exactly, so a new pair of kinds needs an entry here besides its method.
bool PlayerDndHandling::CallHandler(std::string_view name, const HandlerArgs& args) {
  using Self = PlayerDndHandling;
  static const HandlerTable<Self> kHandlers{
      {"OnDnd_InventorySlot_InventorySlot", &Self::OnDnd_InventorySlot_InventorySlot},
      {"OnDnd_InventorySlot_EquipmentSlot", &Self::OnDnd_InventorySlot_EquipmentSlot},
      {"OnDnd_EquipmentSlot_InventorySlot", &Self::OnDnd_EquipmentSlot_InventorySlot},
      {"OnDnd_InventorySlot_ToolbarSlot", &Self::OnDnd_InventorySlot_ToolbarSlot},
      {"OnDnd_ToolbarSlot_ToolbarSlot", &Self::OnDnd_ToolbarSlot_ToolbarSlot},
      {"OnDnd_EquipmentSlot_ToolbarSlot", &Self::OnDnd_EquipmentSlot_ToolbarSlot},
      {"OnDnd_InventorySlot_CraftingIngredientSlot", &Self::OnDnd_InventorySlot_CraftingIngredientSlot},
      {"OnDnd_CraftingIngredientSlot_InventorySlot", &Self::OnDnd_CraftingIngredientSlot_InventorySlot},
      {"OnDnd_CraftingIngredientSlot_CraftingIngredientSlot",
       &Self::OnDnd_CraftingIngredientSlot_CraftingIngredientSlot},
      {"OnDnd_CraftingResultSlot_InventorySlot", &Self::OnDnd_CraftingResultSlot_InventorySlot},
  };
  // The base class gets the name only when the table did not handle it.
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void PlayerDndHandling::OnDragAndDrop(const std::string& fromType, int from, const std::string& toType, int to) {
  // Handlers that read the player's lists or toolbar dereference `player` unchecked, so this test
  // comes before the dispatch.
  if (player == nullptr || !Enabled()) return;
  spdlog::info("OnDragAndDrop from: {} {} to: {} {}", fromType, from, toType, to);
  // Dragging "EquipmentSlot" 2 onto "InventorySlot" 5 calls OnDnd_EquipmentSlot_InventorySlot with
  // {2, 5}. The result is ignored, so a pair without a handler leaves only the log line above.
  CallHandler("OnDnd_" + fromType + "_" + toType, HandlerArgs{from, to});
}

// Sends no command for any slot kind; only a toolbar item gets a log line.
void PlayerDndHandling::OnDragAndClear(const std::string& type, int from) {
  if (type == "ToolbarSlot") spdlog::warn("dropping a toolbar item outside a slot does nothing: {}", from);
}

void PlayerDndHandling::Send(const DndCommand& command) {
  // A set `send` replaces the player's command rather than running beside it, so a watcher that
  // still wants the command must issue it itself.
  if (send) {
    send(command);
  } else if (player != nullptr) {
    SendAsPlayerCommand(*player, command);
  }
}

void PlayerDndHandling::StackRule(bool inventoryList, int32_t from, int32_t to) {
  using Kind = DndCommand::Kind;
  const SyncListItem& list = inventoryList ? player->inventory() : player->craftingItems();
  // An index outside the list gives null, which rules out a merge; the split or swap below still
  // goes out with the index as given, for the server to check.
  auto entry = [&list](int32_t index) -> const Item* {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
  };
  const Item* a = entry(from);
  const Item* b = entry(to);
  // Merge is tested before Shift, so two valid stacks of the same name merge even with Shift held.
  // Split is therefore reached only with an empty, different or out-of-range entry on one side.
  if (a != nullptr && b != nullptr && a->valid && b->valid && a->name == b->name) {
    Send({inventoryList ? Kind::InventoryMerge : Kind::CraftingItemsMerge, from, to});
  } else if (Input::Of(GetScene()).GetButton(kShiftButton)) {
    Send({inventoryList ? Kind::InventorySplit : Kind::CraftingItemsSplit, from, to});
  } else {
    Send({inventoryList ? Kind::SwapInventoryInventory : Kind::SwapCraftingItemsCraftingItems, from, to});
  }
}

void PlayerDndHandling::OnDnd_InventorySlot_InventorySlot(const HandlerArgs& args) {
  StackRule(true, IndexArg(args, 0), IndexArg(args, 1));
}

void PlayerDndHandling::OnDnd_InventorySlot_EquipmentSlot(const HandlerArgs& args) {
  Send({DndCommand::Kind::SwapInventoryEquip, IndexArg(args, 0), IndexArg(args, 1)});
}

void PlayerDndHandling::OnDnd_EquipmentSlot_InventorySlot(const HandlerArgs& args) {
  // SwapInventoryEquip takes the inventory index first, so the arguments are turned round:
  // equipment 2 dropped on inventory 5 sends {5, 2}.
  Send({DndCommand::Kind::SwapInventoryEquip, IndexArg(args, 1), IndexArg(args, 0)});
}

void PlayerDndHandling::OnDnd_InventorySlot_ToolbarSlot(const HandlerArgs& args) {
  const int32_t from = IndexArg(args, 0);
  const int32_t to = player->ToolbarToInventory(IndexArg(args, 1));
  // -1 means the toolbar slot has no inventory index. The second test covers a toolbar slot that
  // maps to the dragged slot itself: with both at 4, StackRule would compare a valid stack with
  // itself and send a merge of 4 into 4.
  if (to != -1 && to != from) StackRule(true, from, to);
}

void PlayerDndHandling::OnDnd_ToolbarSlot_ToolbarSlot(const HandlerArgs& args) {
  const int32_t from = player->ToolbarToInventory(IndexArg(args, 0));
  const int32_t to = player->ToolbarToInventory(IndexArg(args, 1));
  // Toolbar slots are handled as the inventory slots they map to, so both must resolve before the
  // inventory rule can apply.
  if (from != -1 && to != -1) StackRule(true, from, to);
}

void PlayerDndHandling::OnDnd_EquipmentSlot_ToolbarSlot(const HandlerArgs&) {
  spdlog::warn("equipment cannot go onto the toolbar; drop it on the inventory");
}

void PlayerDndHandling::OnDnd_InventorySlot_CraftingIngredientSlot(const HandlerArgs& args) {
  Send({DndCommand::Kind::SwapInventoryCraftingItems, IndexArg(args, 0), IndexArg(args, 1)});
}

void PlayerDndHandling::OnDnd_CraftingIngredientSlot_InventorySlot(const HandlerArgs& args) {
  // Inventory index first here too, whichever way the item was dragged.
  Send({DndCommand::Kind::SwapInventoryCraftingItems, IndexArg(args, 1), IndexArg(args, 0)});
}

void PlayerDndHandling::OnDnd_CraftingIngredientSlot_CraftingIngredientSlot(const HandlerArgs& args) {
  // `false` selects the crafting list and its own merge, split and swap commands.
  StackRule(false, IndexArg(args, 0), IndexArg(args, 1));
}

void PlayerDndHandling::OnDnd_CraftingResultSlot_InventorySlot(const HandlerArgs& args) {
  // The result slot's own index is dropped and the target goes first: result 0 onto inventory 7
  // sends Craft with 7, and the trailing 0 is filler.
  Send({DndCommand::Kind::Craft, IndexArg(args, 1), 0});
}

}  // namespace vox
