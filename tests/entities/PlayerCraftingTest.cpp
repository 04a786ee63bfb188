// The player's crafting slots, run as the server runs them: moving items between the inventory and
// the crafting slots, the slot-to-slot moves within the crafting slots, and crafting the first
// recipe the slots match.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/net/NetConnection.h"
#include "engine/net/RemoteCall.h"
#include "entities/PlayerFixture.h"
#include "game/data/RecipeTemplate.h"

namespace vox::test {
namespace {

// File order matters here: "Potion Anything" comes before "Crown" and "Stone Pile" before
// "Helmet", the other way round from their alphabetical order.
constexpr const char* kRecipes = R"({
  "Sword":           {"ingredients": ["Wood", "Wood", "Stone", "Stone"], "result": "Sword"},
  "Potion Anything": {"ingredients": ["Potion", "", "", ""], "result": "Tonic"},
  "Crown":           {"ingredients": ["Potion", "Wood"], "result": "Crown"},
  "Stone Pile":      {"ingredients": ["Stone", "Stone", "Stone", "Stone"], "result": null},
  "Helmet":          {"ingredients": ["Stone", "Stone", "Stone", "Stone"], "result": "Helmet"}
})";

// The expected record of a write to one crafting slot, the counterpart of InvSet. It carries no
// item, so tests compare the contents separately.
ListChange CraftSet(uint32_t index) { return {"craftingItems", ListOp::Set, index}; }

// Adds the recipes and the crafting slots to the player fixture. The inherited recorder notes
// changes to both lists in one sequence, which lets tests check the order across them.
class PlayerCraftingTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    RecipeTemplate::LoadForTesting(kRecipes);
  }
  // Replaces the inventory and the crafting slots and forgets the changes that filling them made.
  void FillSlots(const std::vector<Item>& inventory, const std::vector<Item>& crafting) {
    Fill(inventory);
    player_->craftingItems().Clear();
    for (const Item& item : crafting) player_->craftingItems().Add(item);
    recorder_.changes.clear();
  }
  std::vector<Item> Crafting() const { return player_->craftingItems().Items(); }
};

// One craft into inventory slot 1. An empty craftingAfter can stand for "nothing may change"
// because crafting keeps the slots themselves: a used-up slot stays in the list as an empty one
// that still names its item.
struct CraftCase {
  const char* name;
  std::vector<Item> crafting;
  Item target;                       // inventory slot 1, the one crafted into
  std::vector<Item> craftingAfter;   // empty: nothing may change
  Item made;
};

// In the first row 3, 1, 2 and 1 units become 2, 0, 1 and 0, and slots at 0 turn stale.
// Ingredients are matched by position, so Wood, Stone, Wood, Stone is no Sword. An empty string in
// a recipe leaves its slot open, but a filled slot there still pays a unit. Four Stones match
// "Stone Pile" first; its null result ends the craft, and "Helmet" further down is not tried.
TEST_F(PlayerCraftingTest, CraftTakesOneUnitFromEveryFilledSlotAndMakesOneResult) {
  const std::vector<CraftCase> cases = {
      {"a matching recipe", {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)}, None(),
       {Held("Wood", 2), Stale("Wood"), Held("Stone", 1), Stale("Stone")}, Held("Sword", 1)},
      {"an empty slot that still names an item takes the result",
       {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)}, Stale("Helmet", 4),
       {Held("Wood", 2), Stale("Wood"), Held("Stone", 1), Stale("Stone")}, Held("Sword", 1)},
      {"never onto the same item", {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)},
       Held("Sword", 1), {}, {}},
      {"never onto another item", {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)},
       Held("Wood", 2), {}, {}},
      {"no recipe matches", {Held("Wood", 1), Held("Stone", 1), Held("Wood", 1), Held("Stone", 1)}, None(), {}, {}},
      {"a slot of the layout is empty", {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Stale("Stone", 1)},
       None(), {}, {}},
      {"fewer crafting slots than the recipe", {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2)}, None(), {}, {}},
      // The first matching recipe in file order wins, whatever its entries are.
      {"open entries give their unit too", {Held("Potion", 2), Held("Wood", 1), Held("Helmet", 1), Held("Stone", 5)},
       None(), {Held("Potion", 1), Stale("Wood"), Stale("Helmet"), Held("Stone", 4)}, Held("Tonic", 1)},
      {"the first match makes nothing", {Held("Stone", 1), Held("Stone", 1), Held("Stone", 1), Held("Stone", 1)},
       None(), {}, {}},
      {"a fifth filled slot gives a unit too",
       {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1), Held("Wood", 4)}, None(),
       {Held("Wood", 2), Stale("Wood"), Held("Stone", 1), Stale("Stone"), Held("Wood", 3)}, Held("Sword", 1)},
      {"an empty fifth slot is not written",
       {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1), Stale("Wood", 2)}, None(),
       {Held("Wood", 2), Stale("Wood"), Held("Stone", 1), Stale("Stone"), Stale("Wood", 2)}, Held("Sword", 1)},
  };
  for (const CraftCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The neighbours of slot 1 differ, a filled one and an empty one, so a result that stacked or
    // landed in the wrong slot would show.
    const std::vector<Item> inventory = {Held("Stone", 1), c.target, None()};
    FillSlots(inventory, c.crafting);
    player_->DoCraft(1);
    // A refused craft has to leave no trace at all: equal contents are not enough, since rewriting
    // a slot with the same item would still be recorded as a change.
    if (c.craftingAfter.empty()) {
      EXPECT_EQ(Crafting(), c.crafting);
      EXPECT_EQ(Inventory(), inventory);
      EXPECT_TRUE(Changes().empty());
      continue;
    }
    EXPECT_EQ(Crafting(), c.craftingAfter);
    EXPECT_EQ(Inventory(), (std::vector<Item>{Held("Stone", 1), c.made, None()}));
    // The filled crafting slots travel in index order, then the result.
    std::vector<ListChange> expected;
    // Slots that were empty beforehand are left out. With a stale fifth slot the sequence is
    // crafting 0 to 3, then inventory 1; with a filled one, crafting 4 comes before the inventory.
    for (uint32_t i = 0; i < c.crafting.size(); ++i) {
      if (c.crafting[i].valid) expected.push_back(CraftSet(i));
    }
    expected.push_back(InvSet(1));
    EXPECT_EQ(Changes(), expected);
  }
}

// The inventory has two slots, so -1 and 2 are the nearest indices outside it. The crafting slots
// hold a valid Sword layout, so the index is the one reason for refusal, and no ingredient may be
// spent before it is checked.
TEST_F(PlayerCraftingTest, CraftIntoASlotOutsideTheInventoryIsIgnored) {
  const std::vector<Item> crafting = {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)};
  for (int32_t toIndex : {-1, 2, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(toIndex);
    FillSlots({None(), None()}, crafting);
    player_->DoCraft(toIndex);
    EXPECT_EQ(Crafting(), crafting);
    EXPECT_EQ(Inventory(), (std::vector<Item>{None(), None()}));
    EXPECT_TRUE(Changes().empty());
  }
}

// The records are exchanged whole, whatever they hold: Wood 3 and Wood 4 trade places instead of
// merging to 7, and a stale record keeps its name and amount on the way.
TEST_F(PlayerCraftingTest, SwapInventoryCraftingExchangesRecordsInventoryFirst) {
  struct Case {
    const char* name;
    std::vector<Item> inventory, crafting;
    int32_t inventoryIndex, craftingIndex;
    std::vector<Item> inventoryAfter, craftingAfter;
  };
  const std::vector<Item> inventory = {Held("Wood", 3), None()};
  const std::vector<Item> crafting = {Stale("Stone", 2), Held("Sword", 1)};
  const std::vector<Case> cases = {
      {"an item into an empty crafting slot", inventory, crafting, 0, 0, {Stale("Stone", 2), None()},
       {Held("Wood", 3), Held("Sword", 1)}},
      {"an item out into an empty inventory slot, whatever it is", inventory, crafting, 1, 1,
       {Held("Wood", 3), Held("Sword", 1)}, {Stale("Stone", 2), None()}},
      {"two items, no stacking", {Held("Wood", 3)}, {Held("Wood", 4)}, 0, 0, {Held("Wood", 4)}, {Held("Wood", 3)}},
      {"both empty: nothing changes", {None()}, {None()}, 0, 0, {None()}, {None()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSlots(c.inventory, c.crafting);
    player_->DoSwapInventoryCraftingItems(c.inventoryIndex, c.craftingIndex);
    EXPECT_EQ(Inventory(), c.inventoryAfter);
    EXPECT_EQ(Crafting(), c.craftingAfter);
    // Two writes are expected in every row, even where both slots are empty and the contents end
    // up the same.
    EXPECT_EQ(Changes(), (std::vector<ListChange>{InvSet(static_cast<uint32_t>(c.inventoryIndex)),
                                                  CraftSet(static_cast<uint32_t>(c.craftingIndex))}));
  }
  struct Pair {
    int32_t inventoryIndex, craftingIndex;
  };
  // Both lists have two entries, so 2 is the first index past the end of either. Each pair has one
  // good index, which tests the two bounds separately.
  for (const Pair& bad : std::vector<Pair>{{-1, 0}, {2, 0}, {INT_MIN, 0}, {0, -1}, {0, 2}, {0, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(bad.inventoryIndex) + " <-> " + std::to_string(bad.craftingIndex));
    FillSlots(inventory, crafting);
    player_->DoSwapInventoryCraftingItems(bad.inventoryIndex, bad.craftingIndex);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_EQ(Crafting(), crafting);
    EXPECT_TRUE(Changes().empty());
  }
}

// Swap, split and merge share their rules with the inventory's (tested there); here: they act on
// the crafting slots and leave the inventory alone.
TEST_F(PlayerCraftingTest, SlotMovesWithinTheCraftingSlots) {
  using CraftingMove = std::function<void(Player&, int32_t, int32_t)>;
  // The wrappers give the three commands one signature, so a single table can drive them.
  const CraftingMove split = [](Player& p, int32_t from, int32_t to) { p.DoCraftingItemsSplit(from, to); };
  const CraftingMove merge = [](Player& p, int32_t from, int32_t to) { p.DoCraftingItemsMerge(from, to); };
  const CraftingMove swap = [](Player& p, int32_t from, int32_t to) { p.DoSwapCraftingItemsCraftingItems(from, to); };
  struct Case {
    const char* name;
    CraftingMove move;
    std::vector<Item> before;
    int32_t from, to;
    std::vector<Item> after;  // empty: nothing may change
  };
  // Splitting 3 leaves the larger part, 2, at the source and moves 1. Merging 7 onto 6 makes 13;
  // the target fills to its 10 and the remaining 3 stay at the source.
  const std::vector<Case> cases = {
      {"split 3 into 2 and 1", split, {Held("Wood", 3), None()}, 0, 1,
       {Held("Wood", 2), Held("Wood", 1)}},
      {"split onto an item is ignored", split, {Held("Wood", 3), Held("Wood", 1)}, 0, 1, {}},
      {"merge up to the stack size", merge, {Held("Wood", 7), Held("Wood", 6)}, 0, 1,
       {Held("Wood", 3), Held("Wood", 10)}},
      {"merge of two items is ignored", merge, {Held("Wood", 7), Held("Stone", 6)}, 0, 1, {}},
      {"swap", swap, {Held("Wood", 3), Stale("Stone", 7)}, 1, 0,
       {Stale("Stone", 7), Held("Wood", 3)}},
      {"swap with itself is ignored", swap, {Held("Wood", 3), None()}, 0, 0, {}},
      {"swap past the end is ignored", swap, {Held("Wood", 3), None()}, 0, 2, {}},
  };
  // An inventory on which each move would act if it ran on the wrong list.
  const std::vector<Item> inventory = {Held("Wood", 3), None(), Held("Wood", 2)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSlots(inventory, c.before);
    c.move(*player_, c.from, c.to);
    EXPECT_EQ(Inventory(), inventory);
    if (c.after.empty()) {
      EXPECT_EQ(Crafting(), c.before);
      EXPECT_TRUE(Changes().empty());
      continue;
    }
    EXPECT_EQ(Crafting(), c.after);
    // The source slot is written first, whatever the index order: the swap from 1 to 0 is recorded
    // as slot 1, then slot 0.
    EXPECT_EQ(Changes(), (std::vector<ListChange>{CraftSet(static_cast<uint32_t>(c.from)),
                                                  CraftSet(static_cast<uint32_t>(c.to))}));
  }
}

// States are compared as exact text, so "idle" and the empty string are refused just like "DEAD",
// while IDLE, MOVING and CASTING let the command through.
TEST_F(PlayerCraftingTest, EveryCraftingCommandWaitsForAnAllowedState) {
  // A layout on which each command acts.
  const std::vector<Item> inventory = {None(), Held("Wood", 2)};
  const std::vector<Item> crafting = {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1), None()};
  // The indices fit the layout: crafting slot 4 is the free place for swap and split, slots 0 and
  // 1 both hold Wood for the merge, slots 0 to 3 match the Sword, and inventory slot 0 is free for
  // it.
  const std::vector<std::pair<const char*, std::function<void(Player&)>>> commands = {
      {"swap inventory/crafting", [](Player& p) { p.DoSwapInventoryCraftingItems(1, 4); }},
      {"swap crafting", [](Player& p) { p.DoSwapCraftingItemsCraftingItems(0, 4); }},
      {"split", [](Player& p) { p.DoCraftingItemsSplit(0, 4); }},
      {"merge", [](Player& p) { p.DoCraftingItemsMerge(0, 1); }},
      {"craft", [](Player& p) { p.DoCraft(0); }},
  };
  for (const auto& [name, command] : commands) {
    for (const char* state : {"DEAD", "", "idle", "ATTACKING"}) {
      SCOPED_TRACE(std::string(name) + " in state \"" + state + "\"");
      // Refilled for every state, because an accepted command changes the layout and the next one
      // might then find nothing to act on.
      FillSlots(inventory, crafting);
      player_->SetState(state);
      command(*player_);
      EXPECT_EQ(Inventory(), inventory);
      EXPECT_EQ(Crafting(), crafting);
      EXPECT_TRUE(Changes().empty());
    }
    for (const char* state : {"IDLE", "MOVING", "CASTING"}) {
      SCOPED_TRACE(std::string(name) + " in state " + state);
      FillSlots(inventory, crafting);
      player_->SetState(state);
      command(*player_);
      // That something changed is enough here; the results are checked in the other tests. It
      // proves that the refusals above came from the state and not from a layout the command could
      // not use.
      EXPECT_FALSE(Changes().empty());
    }
  }
}

// The commands are in the player's table under their names, go unreliable, and decode their
// arguments in the order they are sent.
TEST_F(PlayerCraftingTest, CommandsAreRegisteredAndDecodeTheirArguments) {
  // Calls a command the way a received message would: found by the hash of its full name, with
  // arguments read from packed bytes. The name is compared too, since a hash alone could point to
  // another entry. A failed ASSERT leaves only this lambda, so the test goes on with the next
  // call.
  auto invoke = [&](const std::string& name, std::vector<int32_t> arguments) {
    const RemoteMethod* method = player_->RemoteMethods()->Find(Fnv1a32(name));
    ASSERT_NE(method, nullptr) << name;
    EXPECT_EQ(std::string(method->name), name);
    EXPECT_EQ(method->kind, RemoteKind::Command);
    EXPECT_EQ(method->channel, kChannelUnreliable);
    NetWriter writer;
    // Written in the order of the command's parameters; the reader has no names to go by, only
    // positions.
    for (int32_t argument : arguments) writer.WritePackedI32(argument);
    NetReader reader(writer.Bytes());
    method->invoke(*player_, reader);
  };
  // The calls below build on each other, so their order matters: each expected list is the
  // starting point of the next call.
  FillSlots({None(), Held("Potion", 4)}, {Held("Wood", 3), Held("Wood", 1), Held("Stone", 2), Held("Stone", 1)});
  invoke("Player.CmdSwapCraftingItemsCraftingItems", {1, 0});
  EXPECT_EQ(Crafting(), (std::vector<Item>{Held("Wood", 1), Held("Wood", 3), Held("Stone", 2), Held("Stone", 1)}));
  invoke("Player.CmdCraftingItemsSplit", {1, 0});  // onto an item: ignored
  // Slot 0's single Wood joins the 3 in slot 1, which empties slot 0 and makes room for the split
  // that follows.
  invoke("Player.CmdCraftingItemsMerge", {0, 1});
  EXPECT_EQ(Crafting(), (std::vector<Item>{Stale("Wood"), Held("Wood", 4), Held("Stone", 2), Held("Stone", 1)}));
  // Splits the 4 into 2 and 2. With the arguments the wrong way round it would start from the
  // empty slot 0 and move nothing.
  invoke("Player.CmdCraftingItemsSplit", {1, 0});
  EXPECT_EQ(Crafting(), (std::vector<Item>{Held("Wood", 2), Held("Wood", 2), Held("Stone", 2), Held("Stone", 1)}));
  // Two Wood and two Stone slots match the Sword; the amounts 2, 2, 2, 1 drop to 1, 1, 1 and 0, so
  // slot 3 goes stale before the next swap.
  invoke("Player.CmdCraft", {0});
  EXPECT_EQ(Inventory(), (std::vector<Item>{Held("Sword", 1), Held("Potion", 4)}));
  // Read in the wrong order this would be inventory slot 3, which does not exist among the two,
  // and nothing would move.
  invoke("Player.CmdSwapInventoryCraftingItems", {1, 3});  // inventory index first
  EXPECT_EQ(Inventory(), (std::vector<Item>{Held("Sword", 1), Stale("Stone")}));
  EXPECT_EQ(Crafting(), (std::vector<Item>{Held("Wood", 1), Held("Wood", 1), Held("Stone", 1), Held("Potion", 4)}));
}

}  // namespace
}  // namespace vox::test
