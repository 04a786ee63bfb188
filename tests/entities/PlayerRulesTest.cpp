// The player's inventory, equipment, stats and toolbar rules, run as the server runs them: the
// stacking walks, the checks and effects of the inventory and equipment commands, which item fits
// which slot, the stats that equipment raises, and the toolbar's view of the inventory.
//
// Index:
//   [SECTION] adding and removing amounts
//   [SECTION] the slot-to-slot commands: swap, split, merge
//   [SECTION] using an item
//   [SECTION] which item fits which slot
//   [SECTION] the inventory-equipment swap
//   [SECTION] stats
//   [SECTION] toolbar
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entities/PlayerFixture.h"

namespace vox::test {
namespace {

using PlayerRulesTest = PlayerFixture;

// [SECTION] adding and removing amounts

struct AddCase {
  const char* name;
  std::vector<Item> before;
  std::string item;
  int32_t amount;
  // The result expected from both the question and the add. It can be true with nothing placed:
  // amounts of 0 and -3 return true as long as the inventory has a slot.
  bool fits;
  std::vector<Item> after;
};

// Asks InventoryCanAddAmount and then runs InventoryAddAmount on the same list, so the two must
// agree in every case. The add is all or nothing: a refused amount leaves partial stacks as they
// were and does not fill the room that was there.
TEST_F(PlayerRulesTest, AddFillsSlotsInOrderOnlyWhenEverythingFits) {
  // The second and third cases mark the limit. With Wood stacking to 10, a stack of 8 has room for
  // 2 and an empty slot for 10, so 12 fits and 13 is refused. The first case shows that slots are
  // filled in one pass by index: 3 Wood go into empty slot 0 although the stack of 5 in slot 1 has
  // room.
  const std::vector<AddCase> cases = {
      {"empty slot before a partial stack is filled first", {None(), Held("Wood", 5)}, "Wood", 3, true,
       {Held("Wood", 3), Held("Wood", 5)}},
      {"tops up, skips other items, takes a later empty slot", {Held("Wood", 8), Held("Stone", 4), None()}, "Wood", 12,
       true, {Held("Wood", 10), Held("Stone", 4), Held("Wood", 10)}},
      {"one unit more than the room changes nothing", {Held("Wood", 8), Held("Stone", 4), None()}, "Wood", 13, false,
       {Held("Wood", 8), Held("Stone", 4), None()}},
      {"leftover of a filled empty slot tops up the later stack", {None(), Held("Wood", 7)}, "Wood", 12, true,
       {Held("Wood", 10), Held("Wood", 9)}},
      {"stops once everything is placed", {Held("Wood", 5), None()}, "Wood", 5, true, {Held("Wood", 10), None()}},
      {"an empty slot that still names the item counts as empty", {Stale("Wood", 4), Held("Wood", 9)}, "Wood", 11, true,
       {Held("Wood", 10), Held("Wood", 10)}},
      {"a stale empty slot of another item is a new slot", {Stale("Stone", 3)}, "Wood", 2, true, {Held("Wood", 2)}},
      {"every slot full of other items", {Held("Stone", 10), Held("Stone", 1)}, "Wood", 1, false,
       {Held("Stone", 10), Held("Stone", 1)}},
      {"a full stack of the item has no room", {Held("Wood", 10)}, "Wood", 1, false, {Held("Wood", 10)}},
      {"an inventory without slots takes nothing", {}, "Wood", 1, false, {}},
      {"an inventory without slots refuses even nothing", {}, "Wood", 0, false, {}},
      {"an item that never stacks fits nowhere", {None(), None()}, "Ghost", 1, false, {None(), None()}},
      // Amounts below 1 fit whenever there is a slot, and put nothing anywhere.
      {"nothing fits any first slot and adds nothing", {Held("Stone", 10)}, "Wood", 0, true, {Held("Stone", 10)}},
      {"nothing does not claim an empty slot", {None(), Held("Wood", 5)}, "Wood", 0, true, {None(), Held("Wood", 5)}},
      {"a negative amount does not fill an empty slot", {None()}, "Wood", -3, true, {None()}},
      {"a negative amount does not shrink a stack", {Held("Wood", 5)}, "Wood", -3, true, {Held("Wood", 5)}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refills the list for each case and drops the changes that filling recorded, so what
    // Changes() holds below comes from the calls under test.
    Fill(c.before);
    // The question has to come before the add, since the add alters the slots it would look at.
    EXPECT_EQ(player_->InventoryCanAddAmount(Template(c.item), c.amount), c.fits);
    EXPECT_TRUE(Changes().empty()) << "the question changed the list";
    EXPECT_EQ(player_->InventoryAddAmount(Template(c.item), c.amount), c.fits);
    EXPECT_EQ(Inventory(), c.after);
    // Every slot that changed travels once, in slot order; a refused add sends nothing.
    std::vector<uint32_t> written;
    for (const ListChange& change : Changes()) {
      EXPECT_EQ(change.list, "inventory");
      EXPECT_EQ(change.op, ListOp::Set);
      // Each index must be strictly greater than the one before, which catches a slot sent twice
      // as well as slots sent in the wrong order.
      EXPECT_TRUE(written.empty() || change.index > written.back()) << "slot " << change.index << " out of order";
      written.push_back(change.index);
    }
    // Indexes `before` with the size of `after`, so a new case must give both lists the same
    // length.
    for (uint32_t i = 0; i < c.after.size(); ++i) {
      if (c.before[i] != c.after[i]) {
        // Works in one direction: a changed slot must have been written, while a write that left a
        // slot equal is tolerated here.
        EXPECT_NE(std::find(written.begin(), written.end(), i), written.end()) << "slot " << i << " changed unsent";
      }
    }
    // Stricter than the loop above, because a refused add may not even write a slot back with its
    // old value.
    if (!c.fits) {
      EXPECT_TRUE(Changes().empty());
    }
  }
  // Checked once after all cases, so neither the successful adds nor the refused ones may have
  // logged this failure.
  EXPECT_EQ(log_.CountStartingWith("inventory add failed"), 0u);
}

struct RemoveCase {
  const char* name;
  std::vector<Item> before;
  std::string item;
  int32_t amount;
  // False when the slots held less than the amount asked for. Unlike a refused add, the units
  // found up to then are still gone from `after`.
  bool removedAll;
  std::vector<Item> after;
};

// Removal has no check up front. Asking for 7 Wood from stacks of 3 and 2 empties both and returns
// false, so a caller that needs all or nothing must count the units first.
TEST_F(PlayerRulesTest, RemoveTakesFromSlotsInOrderAndKeepsWhatItTook) {
  // Emptied slots are expected as Stale("Wood"), which has the old name, amount 0 and `valid`
  // false. Expecting None() would not describe the record that removal leaves behind.
  const std::vector<RemoveCase> cases = {
      {"short by two: what was there stays removed", {Held("Wood", 3), Held("Stone", 1), Held("Wood", 2)}, "Wood", 7,
       false, {Stale("Wood"), Held("Stone", 1), Stale("Wood")}},
      {"exactly everything", {Held("Wood", 3), Held("Stone", 1), Held("Wood", 2)}, "Wood", 5, true,
       {Stale("Wood"), Held("Stone", 1), Stale("Wood")}},
      {"first slot emptied, second reduced", {Held("Wood", 3), Held("Stone", 1), Held("Wood", 2)}, "Wood", 4, true,
       {Stale("Wood"), Held("Stone", 1), Held("Wood", 1)}},
      {"later slots untouched once done", {Held("Wood", 3), Held("Wood", 2)}, "Wood", 1, true,
       {Held("Wood", 2), Held("Wood", 2)}},
      {"an empty slot that names the item holds nothing", {Stale("Wood", 6)}, "Wood", 1, false, {Stale("Wood", 6)}},
      {"no such item", {Held("Stone", 4)}, "Wood", 1, false, {Held("Stone", 4)}},
      {"a negative amount does not add units", {Held("Wood", 3)}, "Wood", -2, true, {Held("Wood", 3)}},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.before);
    EXPECT_EQ(player_->InventoryRemoveAmount(c.item, c.amount), c.removedAll);
    EXPECT_EQ(Inventory(), c.after);
    for (uint32_t i = 0; i < c.after.size(); ++i) {
      size_t sent = std::count(Changes().begin(), Changes().end(), InvSet(i));
      // For an unchanged slot the expected value is `sent` itself, so this line passes and the
      // limit of one on the next line is the check that counts. For a changed slot the expected
      // value is exactly 1.
      EXPECT_EQ(sent, c.before[i] != c.after[i] ? 1u : sent) << "slot " << i;
      EXPECT_LE(sent, 1u) << "slot " << i;
    }
  }
}

// The stale slots come before the valid ones on purpose. A search that ignored `valid` would
// return 0 for both Wood and Helmet instead of 2 and 7, and the Wood count would be 4 + 3 + 5 = 12
// instead of 8.
TEST_F(PlayerRulesTest, QueriesSeeOnlyValidSlots) {
  Fill({Stale("Wood", 4), Held("Stone", 2), Held("Wood", 3), None(), Held("Wood", 5)},
       {Stale("Helmet", 1), Held("Crown", 1), None(), None(), None(), None(), None(), Held("Helmet", 1)});
  EXPECT_EQ(player_->GetInventoryIndexByName("Wood"), 2);
  EXPECT_EQ(player_->GetInventoryIndexByName("Stone"), 1);
  EXPECT_EQ(player_->GetInventoryIndexByName("Potion"), -1);
  EXPECT_EQ(player_->GetInventoryIndexByName(""), -1);
  // Slots 0 and 3 are free: a slot with an old name and amount counts the same as one that never
  // held anything.
  EXPECT_EQ(player_->InventorySlotsFree(), 2);
  EXPECT_EQ(player_->InventoryCountAmount("Wood"), 8);
  EXPECT_EQ(player_->InventoryCountAmount("Potion"), 0);
  EXPECT_EQ(player_->GetEquipmentIndexByName("Helmet"), 7);
  EXPECT_EQ(player_->GetEquipmentIndexByName("Crown"), 1);
  EXPECT_EQ(player_->GetEquipmentIndexByName("Sword"), -1);
}

// [SECTION] the slot-to-slot commands: swap, split, merge

enum class Move { Swap, Split, Merge };
// Used for trace messages. Any value other than Swap or Split reads as "merge", so a new Move
// needs a name here as well as a case in Run.
const char* MoveName(Move move) { return move == Move::Swap ? "swap" : move == Move::Split ? "split" : "merge"; }

// Lets the tests below treat the three commands as data, so that one table or loop covers them all
// with the same from and to arguments.
class SlotMoves : public PlayerFixture {
 protected:
  void Run(Move move, int32_t from, int32_t to) {
    switch (move) {
      case Move::Swap: player_->DoSwapInventoryInventory(from, to); break;
      case Move::Split: player_->DoInventorySplit(from, to); break;
      case Move::Merge: player_->DoInventoryMerge(from, to); break;
    }
  }
};

// Runs each command against bad indices first, then disallowed states, then allowed ones. The
// allowed runs prove that the layout really lets the command act, without which the refusals would
// show nothing.
TEST_F(SlotMoves, BadIndicesAndDisallowedStatesAreIgnored) {
  // A layout in which every command would do something for the indices 0 -> 1 and 0 -> 2.
  const std::vector<Item> layout = {Held("Wood", 6), Held("Wood", 3), None()};
  struct Pair {
    int32_t from, to;
  };
  // Covers one step outside each end, the extreme values, and equal indices. The pairs 0 -> 0 and
  // 1 -> 1 are in range but must still be ignored: a merge of a slot with itself, for example, has
  // no separate source to take from.
  const std::vector<Pair> bad = {{-1, 1}, {3, 1}, {INT_MIN, 1}, {INT_MAX, 1}, {0, -1}, {0, INT_MIN},
                                 {0, 0},  {1, 1}, {0, 3},       {0, INT_MAX}, {-1, -1}, {3, 3}};
  for (Move move : {Move::Swap, Move::Split, Move::Merge}) {
    for (const Pair& pair : bad) {
      SCOPED_TRACE(std::string(MoveName(move)) + " " + std::to_string(pair.from) + " -> " + std::to_string(pair.to));
      // Needed for every pair, so that a wrong move in one pair cannot change the starting point
      // of the next.
      Fill(layout);
      Run(move, pair.from, pair.to);
      EXPECT_EQ(Inventory(), layout);
      EXPECT_TRUE(Changes().empty());
    }
    // State names are compared exactly, so "idle" is refused although "IDLE" is allowed.
    for (const char* state : {"DEAD", "", "idle", "ATTACKING"}) {
      SCOPED_TRACE(std::string(MoveName(move)) + " in state \"" + state + "\"");
      Fill(layout);
      player_->SetState(state);
      // Split needs an empty target, so it goes to slot 2. Sent to slot 1 it would be refused for
      // the Wood there and the state check would go untested.
      Run(move, 0, move == Move::Split ? 2 : 1);
      EXPECT_EQ(Inventory(), layout);
      EXPECT_TRUE(Changes().empty());
    }
    // The order of the loops matters: CASTING stays set when the next command starts its bad
    // indices, so those refusals come from the indices and not from a disallowed state left
    // behind.
    for (const char* state : {"IDLE", "MOVING", "CASTING"}) {
      SCOPED_TRACE(std::string(MoveName(move)) + " in state " + state);
      Fill(layout);
      player_->SetState(state);
      Run(move, 0, move == Move::Split ? 2 : 1);
      // Enough to show that the command ran. The exact results are checked in the next test.
      EXPECT_NE(Inventory(), layout);
    }
  }
}

struct MoveCase {
  const char* name;
  Move move;
  std::vector<Item> before;
  int32_t from, to;
  std::vector<Item> after;  // empty: nothing may change
};

// Checks the resulting slots and the changes sent for commands with good indices, so a refusal
// here comes from what the slots hold.
TEST_F(SlotMoves, EffectsAndSlotConditions) {
  // Traces for the merges: 7 onto 6 makes 13 units, of which the target keeps 10 and the source 3.
  // With 3 onto an overfull 12 there are 15, so the target drops to 10 and the source grows to 5.
  // For Ghost, with a stack size of 0, the target keeps none of the 2 units and becomes empty
  // while the source holds both.
  const std::vector<MoveCase> cases = {
      // Swap exchanges whole records, empty slots and their old names included.
      {"swap two items", Move::Swap, {Held("Wood", 3), Held("Stone", 7)}, 0, 1, {Held("Stone", 7), Held("Wood", 3)}},
      {"swap backwards", Move::Swap, {Held("Wood", 3), Stale("Stone", 2)}, 1, 0, {Stale("Stone", 2), Held("Wood", 3)}},
      {"swap two empty slots", Move::Swap, {Stale("Wood"), None()}, 0, 1, {None(), Stale("Wood")}},
      // Split leaves the larger half behind.
      {"split 5 into 3 and 2", Move::Split, {Held("Wood", 5), None()}, 0, 1, {Held("Wood", 3), Held("Wood", 2)}},
      {"split 2 into 1 and 1", Move::Split, {None(), Held("Wood", 2)}, 1, 0, {Held("Wood", 1), Held("Wood", 1)}},
      {"split onto an empty slot with another old name", Move::Split, {Held("Wood", 4), Stale("Stone", 9)}, 0, 1,
       {Held("Wood", 2), Held("Wood", 2)}},
      {"split of 1 is ignored", Move::Split, {Held("Wood", 1), None()}, 0, 1, {}},
      {"split onto a valid slot is ignored", Move::Split, {Held("Wood", 6), Held("Wood", 1)}, 0, 1, {}},
      {"split onto another item is ignored", Move::Split, {Held("Wood", 6), Held("Stone", 1)}, 0, 1, {}},
      {"split of an empty slot is ignored", Move::Split, {Stale("Wood", 6), None()}, 0, 1, {}},
      // Merge fills the target up to its stack size; the source keeps the rest.
      {"merge 7 onto 6", Move::Merge, {Held("Wood", 7), Held("Wood", 6)}, 0, 1, {Held("Wood", 3), Held("Wood", 10)}},
      {"merge 3 onto 6 empties the source", Move::Merge, {Held("Wood", 3), Held("Wood", 6)}, 0, 1,
       {Stale("Wood"), Held("Wood", 9)}},
      {"merge exactly to a full stack", Move::Merge, {Held("Wood", 6), Held("Wood", 4)}, 1, 0,
       {Held("Wood", 10), Stale("Wood")}},
      {"merge onto a full stack moves nothing", Move::Merge, {Held("Wood", 3), Held("Wood", 10)}, 0, 1,
       {Held("Wood", 3), Held("Wood", 10)}},
      {"merge of two items is ignored", Move::Merge, {Held("Wood", 3), Held("Stone", 3)}, 0, 1, {}},
      {"merge onto an empty slot naming the item is ignored", Move::Merge, {Held("Wood", 3), Stale("Wood", 2)}, 0, 1, {}},
      {"merge from an empty slot naming the item is ignored", Move::Merge, {Stale("Wood", 2), Held("Wood", 3)}, 0, 1, {}},
      // A target above its stack size (an old character file) hands the excess to the source, so
      // no unit is lost; a slot left with none is empty, never a valid slot of 0 units.
      {"merge onto an overfull stack", Move::Merge, {Held("Wood", 3), Held("Wood", 12)}, 0, 1,
       {Held("Wood", 5), Held("Wood", 10)}},
      {"merge onto an item that never stacks", Move::Merge, {Held("Ghost", 1), Held("Ghost", 1)}, 0, 1,
       {Held("Ghost", 2), Stale("Ghost")}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.before);
    Run(c.move, c.from, c.to);
    // An empty `after` stands for an ignored command, which must write nothing. The merge onto a
    // full stack is not such a case: it lists its unchanged slots in `after`, so it goes on to the
    // check below and must still write both of them.
    if (c.after.empty()) {
      EXPECT_EQ(Inventory(), c.before);
      EXPECT_TRUE(Changes().empty());
      continue;
    }
    EXPECT_EQ(Inventory(), c.after);
    // The source travels first, then the target, each once.
    const std::vector<ListChange> expected = {InvSet(static_cast<uint32_t>(c.from)), InvSet(static_cast<uint32_t>(c.to))};
    // The order follows the arguments and not the slot numbers. The merge from 1 to 0 must send
    // slot 1 first, unlike an add, which sends in rising order.
    EXPECT_EQ(Changes(), expected);
  }
}

// [SECTION] using an item

struct UseCase {
  const char* name;
  Item slot;
  int32_t health;  // before, of healthMax 10
  int32_t healthAfter;
  Item slotAfter;
};

// Health and consumption are separate effects. A potion at full health loses a unit without
// healing, and Tonic heals from 3 to 6 without losing one.
TEST_F(PlayerRulesTest, UsingPotionsHealsWithinHealthMaxAndConsumesOnlyWhenMarked) {
  // Giant Draft adds the largest 32-bit value to a health of 5. A plain 32-bit sum would overflow
  // before any limit was applied, so the limit to 10 has to hold without relying on that sum.
  const std::vector<UseCase> cases = {
      {"at full health the unit is still used up", Held("Potion", 2), 10, 10, Held("Potion", 1)},
      {"heals by its amount", Held("Potion", 3), 3, 8, Held("Potion", 2)},
      {"stops at healthMax", Held("Potion", 3), 7, 10, Held("Potion", 2)},
      {"the last unit empties the slot", Held("Potion", 1), 3, 8, Stale("Potion")},
      {"a potion not marked for use-up stays", Held("Tonic", 1), 3, 6, Held("Tonic", 1)},
      {"a harmful potion stops at 0", Held("Poison", 2), 3, 0, Held("Poison", 1)},
      {"a huge potion fills health, never wraps", Held("Giant Draft", 1), 5, 10, Stale("Giant Draft")},
      {"a block does nothing", Held("Wood", 4), 3, 3, Held("Wood", 4)},
      {"an empty slot naming a potion does nothing", Stale("Potion", 3), 3, 3, Stale("Potion", 3)},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The Stone in slot 0 shows that the command uses the slot it was given. No equipment is
    // passed, which keeps healthMax at its base of 10.
    Fill({Held("Stone", 1), c.slot});
    player_->SetHealth(c.health);
    // Stops the test if the starting health was not taken over, since every expected value below
    // is worked out from it.
    ASSERT_EQ(player_->health(), c.health);
    player_->DoUseInventoryItem(1);
    EXPECT_EQ(player_->health(), c.healthAfter);
    EXPECT_EQ(Inventory(), (std::vector<Item>{Held("Stone", 1), c.slotAfter}));
    // Slot 1 is sent once if it changed and not at all otherwise. Using Tonic changes health but
    // may not send an inventory slot.
    const std::vector<ListChange> expected =
        c.slot != c.slotAfter ? std::vector<ListChange>{InvSet(1)} : std::vector<ListChange>{};
    EXPECT_EQ(Changes(), expected);
  }
}

// The slots hold a potion and a helmet, so both kinds of use are shown to be refused in a
// disallowed state.
TEST_F(PlayerRulesTest, UseIsIgnoredOutOfRangeOrInADisallowedState) {
  for (int32_t index : {-1, 2, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    Fill({Held("Potion", 2), Held("Helmet", 1)});
    player_->SetHealth(3);
    player_->DoUseInventoryItem(index);
    EXPECT_EQ(player_->health(), 3);
    EXPECT_TRUE(Changes().empty());
  }
  Fill({Held("Potion", 2), Held("Helmet", 1)});
  // Health is above 0, so the refusals that follow come from the state and not from the rule that
  // a player without health cannot change equipment.
  player_->SetHealth(3);
  player_->SetState("DEAD");
  player_->DoUseInventoryItem(0);
  // Using the helmet is refused in DEAD although DoSwapInventoryEquip works in that state, as a
  // later test shows. The state check belongs to the use command and must stay there if the two
  // share code.
  player_->DoUseInventoryItem(1);
  EXPECT_EQ(player_->health(), 3);
  EXPECT_EQ(Equipment()[1], None());
  EXPECT_TRUE(Changes().empty());
}

// Wearing an item by using it is an exchange: the worn item lands in the slot the new one came
// from, so no free slot is needed.
TEST_F(PlayerRulesTest, UsingEquipmentWearsItAndReturnsWhatWasWorn) {
  player_->SetHealth(5);
  Fill({Held("Wood", 2), Held("Helmet", 1)}, {None(), Held("Crown", 1)});
  player_->DoUseInventoryItem(1);
  EXPECT_EQ(Equipment()[1], Held("Helmet", 1));
  EXPECT_EQ(Inventory()[1], Held("Crown", 1));
  // The equipment slot is sent before the inventory slot, the same order as in the direct swap.
  EXPECT_EQ(Changes(), (std::vector<ListChange>{EquipSet(1), InvSet(1)}));

  // Into an empty slot: the inventory slot gets the empty record.
  Fill({Held("Sword", 1)});
  player_->DoUseInventoryItem(0);
  EXPECT_EQ(Equipment()[0], Held("Sword", 1));
  EXPECT_EQ(Inventory()[0], None());

  // Items that fit no slot, and a player without health, change nothing.
  for (const char* item : {"Trinket", "Mask"}) {
    SCOPED_TRACE(item);
    Fill({Held(item, 1)});
    player_->DoUseInventoryItem(0);
    // The items are left where they were and nothing is sent, because none of the eight default
    // slot types accepts either category.
    EXPECT_TRUE(Changes().empty());
  }
  Fill({Held("Helmet", 1)});
  // The helmet would fit the head slot, so the missing health is what stops it.
  player_->SetHealth(0);
  player_->DoUseInventoryItem(0);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(PlayerRulesTest, UsingEquipmentOffersEveryAcceptingSlotInTurn) {
  // Each slot that accepts the item as it was used is offered whatever the used slot holds by
  // then, under the swap's own checks; a slot that does not accept the used item is skipped even
  // when what came out would fit it.
  struct Case {
    const char* name;
    std::vector<std::string> types;
    Item firstWorn;
    std::vector<Item> equipmentAfter;
    Item slotAfter;
  };
  // In the first case the helmet goes into slot 0 and the crown comes out. Slot 1 accepts a
  // helmet, so it is offered the crown and takes it. In the second case slot 1 is offered the
  // sword and the swap refuses it. In the third slot 1 would take the sword, but it does not
  // accept a helmet and is never tried.
  const std::vector<Case> cases = {
      {"what came out fits the second slot too", {"EquipmentHead", "EquipmentHead"}, Held("Crown", 1),
       {Held("Helmet", 1), Held("Crown", 1)}, None()},
      {"what came out does not fit: it stays in the inventory", {"EquipmentHead", "EquipmentHead"}, Held("Sword", 1),
       {Held("Helmet", 1), None()}, Held("Sword", 1)},
      {"a slot that refuses the used item is not offered what came out", {"EquipmentHead", "EquipmentWeapon"},
       Held("Sword", 1), {Held("Helmet", 1), None()}, Held("Sword", 1)},
  };
  player_->SetHealth(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before Fill, which sizes the equipment list by the number of types. In the other
    // order the list could have a different length from its types.
    player_->equipmentTypes = c.types;
    Fill({Held("Helmet", 1)}, {c.firstWorn, None()});
    player_->DoUseInventoryItem(0);
    EXPECT_EQ(Equipment(), c.equipmentAfter);
    EXPECT_EQ(Inventory(), std::vector<Item>{c.slotAfter});
  }
}

// [SECTION] which item fits which slot

TEST_F(PlayerRulesTest, AnItemFitsASlotWhoseTypeBeginsItsCategory) {
  struct Case {
    std::string slotType;
    std::string item;
    bool fits;
  };
  // The slot type must be a prefix of the item's category. "EquipmentHead" therefore accepts
  // "EquipmentHeadGear", while the reverse fails because the type is longer. The empty type is a
  // prefix of every category and needs its own refusal.
  const std::vector<Case> cases = {
      {"EquipmentHead", "Helmet", true},       // the same word
      {"EquipmentHead", "Crown", true},        // the type followed by more letters
      {"Equipment", "Trinket", true},          // a slot of the bare word
      {"Equipment", "Helmet", true},           //
      {"EquipmentHead", "Sword", false},       // another type
      {"EquipmentHead", "Mask", false},        // the type only after other letters
      {"EquipmentHeadGear", "Helmet", false},  // a type longer than the category
      {"equipmenthead", "Helmet", false},      // letters compared exactly
      {"EquipmentHead", "Potion", false},      //
      {"", "Helmet", false},                   // an empty type fits nothing
      {"", "Wood", false},                     //
      {"", "Trinket", false},                  //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player_->CanEquip(c.slotType, Held(c.item, 1)), c.fits) << c.slotType << " / " << c.item;
  }
  // A category that is just "Equipment" fits no default slot.
  for (const std::string& type : player_->equipmentTypes) {
    // The bare word is shorter than each default type, so no default type can be a prefix of it.
    EXPECT_FALSE(player_->CanEquip(type, Held("Trinket", 1))) << type;
  }
  EXPECT_FALSE(player_->CanEquip("", None()));
}

TEST(PlayerOnAClientTest, CanEquipRefusesWithAWarningAndTheSwapDoesNothing) {
  // This test does not use the fixture, so it has to load the catalogue itself before any item is
  // looked up.
  ItemTemplate::LoadForTesting(Catalogue());
  // Created before the call under test, so that the warning is captured.
  LogCapture log;
  Scene scene;
  Player& player = UnspawnedPlayer(scene);
  EXPECT_FALSE(player.CanEquip("EquipmentHead", Held("Helmet", 1)));
  EXPECT_EQ(log.Count("Player: CanEquip is server-only"), 1u);

  // Gives the head slot a place in the list, so that index 1 is in range and the swap is not
  // refused for its index.
  for (int i = 0; i < 8; ++i) player.equipment().Add(None());
  player.inventory().Add(Held("Helmet", 1));
  // Rules out missing health as the reason why the swap does nothing.
  player.SetHealth(5);
  player.SwapInventoryEquip(0, 1);
  EXPECT_EQ(player.inventory()[0], Held("Helmet", 1));
  EXPECT_EQ(player.equipment()[1], None());
}

// [SECTION] the inventory-equipment swap

TEST_F(PlayerRulesTest, SwapInventoryEquipChecksThenExchangesEquipmentFirst) {
  // inventory: 0 sword, 1 empty, 2 helmet, 3 wood, 4 an empty slot still naming a helmet
  const std::vector<Item> inventory = {Held("Sword", 1), None(), Held("Helmet", 1), Held("Wood", 5), Stale("Helmet", 1)};
  // equipment: 0 weapon empty, 1 head wears a crown, 3 legs wear a sword put there by hand
  const std::vector<Item> equipment = {None(), Held("Crown", 1), None(), Held("Sword", 1)};
  struct Case {
    const char* name;
    int32_t inventoryIndex, equipIndex;
    bool swaps;
  };
  // The checks look at the item going onto the player. An empty inventory slot, even one with an
  // old name, counts as taking off and is accepted by any slot. That is why the sword can leave
  // slot 3, which is a slot for legs.
  const std::vector<Case> cases = {
      {"helmet onto the head, crown back", 2, 1, true},
      {"sword into the weapon slot", 0, 0, true},
      {"sword does not fit the head: the crown stays on", 0, 1, false},
      {"wood fits no slot", 3, 2, false},
      {"an empty slot takes the crown off", 1, 1, true},
      {"an empty slot naming a helmet takes it off too", 4, 1, true},
      {"what comes out is not checked", 1, 3, true},
      {"two empty slots", 1, 2, true},
      {"negative inventory index", -1, 1, false},
      {"negative equipment index", 1, -1, false},
      {"inventory index past the end", 5, 1, false},
      {"equipment index past the end", 1, 8, false},
      {"huge indices", INT_MAX, INT_MAX, false},
      {"lowest indices", INT_MIN, INT_MIN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->SetHealth(5);
    Fill(inventory, equipment);
    // Read back from the player because Fill pads the four given equipment slots to eight. The
    // expected list must have the padded length, which also makes 8 the first index past the end.
    std::vector<Item> wantInventory = Inventory();
    std::vector<Item> wantEquipment = Equipment();
    // `at` throws on a bad index, so a case wrongly marked as swapping fails here instead of
    // reading outside the list.
    if (c.swaps) std::swap(wantInventory.at(c.inventoryIndex), wantEquipment.at(c.equipIndex));
    player_->DoSwapInventoryEquip(c.inventoryIndex, c.equipIndex);
    EXPECT_EQ(Inventory(), wantInventory);
    EXPECT_EQ(Equipment(), wantEquipment);
    const std::vector<ListChange> expected =
        c.swaps ? std::vector<ListChange>{EquipSet(c.equipIndex), InvSet(c.inventoryIndex)} : std::vector<ListChange>{};
    // Two empty slots are still swapped and sent, equipment first. A refused swap sends neither
    // side.
    EXPECT_EQ(Changes(), expected);
  }
}

TEST_F(PlayerRulesTest, OnlyHealthDecidesWhetherEquipmentCanChange) {
  const std::vector<Item> inventory = {Held("Helmet", 1), None()};
  const std::vector<Item> equipment = {None(), Held("Crown", 1)};
  // Without health neither equipping nor taking off works.
  for (int32_t inventoryIndex : {0, 1}) {
    SCOPED_TRACE(inventoryIndex);
    player_->SetHealth(0);
    Fill(inventory, equipment);
    player_->DoSwapInventoryEquip(inventoryIndex, 1);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_TRUE(Changes().empty());
  }
  // The state is not looked at.
  player_->SetHealth(1);
  // With health at 1 the swap must go through even in DEAD, so health alone is the condition here.
  player_->SetState("DEAD");
  Fill(inventory, equipment);
  player_->DoSwapInventoryEquip(0, 1);
  EXPECT_EQ(Equipment()[1], Held("Helmet", 1));
  EXPECT_EQ(Inventory()[0], Held("Crown", 1));
}

TEST_F(PlayerRulesTest, AnEquipmentSlotWithoutATypeTakesNoItem) {
  // A list longer than its types (an edited character file) must not let anything in.
  player_->SetHealth(5);
  Fill({Held("Helmet", 1), Held("Trinket", 1)});
  // Adds a ninth slot at index 8, while the types end at index 7. The index is valid for the list
  // but not for the types, so checking it against the list alone would read past the types.
  player_->equipment().Add(None());
  // The Add above was recorded too and would make the check for no changes fail.
  recorder_.changes.clear();
  player_->DoSwapInventoryEquip(0, 8);
  player_->DoSwapInventoryEquip(1, 8);
  EXPECT_EQ(Equipment()[8], None());
  EXPECT_TRUE(Changes().empty());
}

// [SECTION] stats

TEST_F(PlayerRulesTest, StatsAddTheBonusesOfValidEquipmentOnly) {
  struct Case {
    const char* name;
    std::vector<Item> equipment;
    int32_t healthMax, damage, defense;
  };
  // The base values are 10, 1 and 1. Helmet and crown give 10 + 3 + 2 = 15 health, 1 + 1 = 2
  // damage and 1 + 2 = 3 defense. In the stale case the crown alone counts, which gives 12, 2 and
  // 1.
  const std::vector<Case> cases = {
      {"nothing worn", {}, 10, 1, 1},
      {"helmet and crown", {None(), Held("Helmet", 1), Held("Crown", 1)}, 15, 2, 3},
      {"sword", {Held("Sword", 1)}, 10, 5, 1},
      {"an empty slot naming an item adds nothing", {Stale("Sword", 1), Stale("Helmet", 1), Held("Crown", 1)}, 12, 2, 1},
      {"an item that fits no default slot still counts when worn", {Held("Trinket", 1)}, 110, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill({}, c.equipment);
    EXPECT_EQ(player_->healthMax(), c.healthMax);
    EXPECT_EQ(player_->damage(), c.damage);
    EXPECT_EQ(player_->defense(), c.defense);
  }
}

// The limit is applied when health is read and the stored value is left alone. Taking a helmet off
// and putting it back on therefore costs no health, as long as nothing writes health in between.
TEST_F(PlayerRulesTest, HealthAboveAShrunkenMaximumIsReadAsTheMaximum) {
  Fill({None()}, {None(), Held("Helmet", 1), Held("Crown", 1)});
  player_->SetHealth(15);
  ASSERT_EQ(player_->health(), 15);
  player_->DoSwapInventoryEquip(0, 1);  // helmet off: healthMax 12
  EXPECT_EQ(player_->healthMax(), 12);
  EXPECT_EQ(player_->health(), 12);
  EXPECT_EQ(player_->sync._health, 15) << "the stored value stays until the next write";
  player_->DoSwapInventoryEquip(0, 1);  // helmet back on
  EXPECT_EQ(player_->health(), 15);
  player_->DoSwapInventoryEquip(0, 1);
  // Reads the limited 12 and writes it back, which replaces the stored 15. From then on the helmet
  // would no longer bring the lost 3 back.
  player_->SetHealth(player_->health());
  EXPECT_EQ(player_->sync._health, 12);
}

// [SECTION] toolbar

TEST_F(PlayerRulesTest, ToolbarShowsTheLastSlotsOfTheInventory) {
  Fill(std::vector<Item>(30));
  // With 30 slots and a toolbar of 8 the first toolbar slot is 30 - 8 = 22 and the last is 29.
  for (int32_t index = 0; index < 8; ++index) EXPECT_EQ(player_->ToolbarToInventory(index), 22 + index) << index;
  Fill(std::vector<Item>(8));
  EXPECT_EQ(player_->ToolbarToInventory(0), 0);
  EXPECT_EQ(player_->ToolbarToInventory(7), 7);
  Fill({});
  // Without slots every position would fall below 0. The result must be -1 for each of them and
  // not values such as -8.
  for (int32_t index = 0; index < 8; ++index) EXPECT_EQ(player_->ToolbarToInventory(index), -1) << index;
}

// The selection is the remainder by the toolbar size, moved into 0 to 7. In C++ -9 % 8 is -1, so
// negative input needs a correction to reach 7. INT_MIN is a multiple of 8 and gives 0, which must
// work without negating it, since that would overflow.
TEST_F(PlayerRulesTest, ToolbarSelectWrapsIntoTheToolbar) {
  struct Case {
    int32_t index, selected;
  };
  const std::vector<Case> cases = {{0, 0},  {7, 7},  {8, 0},  {9, 1},       {-1, 7},      {-8, 0},
                                   {-9, 7}, {17, 1}, {3, 3},  {INT_MAX, 7}, {INT_MIN, 0}, {INT_MIN + 1, 1}};
  player_->SetState("DEAD");  // no state check
  for (const Case& c : cases) {
    // Starts from a selection that differs from the expected one, so that each case is a real
    // change and has to mark the player dirty.
    player_->SetToolbarSelection(c.selected == 5 ? 4 : 5);
    // Has to follow the line above, whose own change would otherwise leave a dirty bit and hide a
    // select that marks nothing.
    player_->ClearAllDirtyBits();
    player_->DoToolbarSelect(c.index);
    EXPECT_EQ(player_->toolbarSelection(), c.selected) << c.index;
    // Compares the whole mask, so it also fails if selecting marks anything besides the selection.
    EXPECT_EQ(player_->DirtyBits(), 512u) << c.index;
  }
  // Selecting the selected slot again sends nothing.
  const int32_t selected = player_->toolbarSelection();
  player_->ClearAllDirtyBits();
  // Adding 8 wraps back to the same slot, so the comparison with the current selection must use
  // the wrapped index and not the one received.
  player_->DoToolbarSelect(8 + selected);
  EXPECT_EQ(player_->DirtyBits(), 0u);

  // A player template without a toolbar keeps its selection.
  player_->toolbarSize = 0;
  // A toolbar size of 0 cannot be used as a divisor, so the command has to stop before it wraps
  // the index. The last case left 1 selected, so a selection of 3 would show up as a change.
  player_->DoToolbarSelect(3);
  EXPECT_EQ(player_->toolbarSelection(), selected);
}

}  // namespace
}  // namespace vox::test
