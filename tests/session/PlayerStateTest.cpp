// The player's state on the wire, byte for byte: the initial state of a new player, a change
// update, and single-slot list changes.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "game/entities/Player.h"

namespace vox {
namespace {

using Bytes = std::vector<uint8_t>;

Player& MakePlayer(Scene& scene) {
  GameObject& object = scene.CreateObject("Tester");
  object.AddComponent<NetworkIdentity>();
  return object.AddComponent<Player>();
}

void FillEmpty(SyncListItem& list, int slots) {
  for (int i = 0; i < slots; ++i) list.Add(Item{});
}

TEST(PlayerState, InitialStateOfASmallPlayerIsExact) {
  Scene scene;
  Player& player = MakePlayer(scene);
  player.sync._health = 7;
  player.inventory().Add(Item{"wood", true, 3});
  player.inventory().Add(Item{});
  player.equipment().Add(Item{});
  player.craftingItems().Add(Item{"", false, 0});
  NetWriter writer;
  player.OnSerialize(writer, true);
  const Bytes expected = {
      // Entity: "IDLE", invincible 0, healthRecovery 1, healthRecoveryRate 1, health 7
      4, 0, 'I', 'D', 'L', 'E', 0, 1, 1, 7,
      // Player: baseDamage 1, baseDefense 1
      1, 1,
      // inventory: 2 slots: wood/true/3, empty
      2, 0, 4, 0, 'w', 'o', 'o', 'd', 1, 3, 0, 0, 0, 0,
      // equipment: 1 empty slot
      1, 0, 0, 0, 0, 0,
      // toolbarSelection 0, clickActionRange 3, clickActionInterval 0.25, clickActionLastTime 0
      0, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x3E, 0, 0, 0, 0,
      // craftingItems: 1 empty slot
      1, 0, 0, 0, 0, 0};
  EXPECT_EQ(writer.Bytes(), expected);

  // The reader mirrors it into a fresh copy.
  Scene other;
  Player& copy = MakePlayer(other);
  NetReader reader(writer.Bytes());
  copy.OnDeserialize(reader, true);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(copy.sync._health, 7);
  EXPECT_EQ(copy.inventory().Items(), player.inventory().Items());
  EXPECT_EQ(copy.craftingItems().size(), 1u);
}

TEST(PlayerState, NewPlayerWithThe30By8By4LayoutIs199Bytes) {
  Scene scene;
  Player& player = MakePlayer(scene);
  player.sync._health = 10;
  FillEmpty(player.inventory(), 30);
  FillEmpty(player.equipment(), 8);
  FillEmpty(player.craftingItems(), 4);
  NetWriter writer;
  player.OnSerialize(writer, true);
  // Entity 10 + damage, defense 2 + lists (2 + 4 per empty slot) 122, 34, 18 + selection 1 + floats 12.
  EXPECT_EQ(writer.Size(), 199u);
}

TEST(PlayerState, UpdateWithOnlyTheToolbarSelectionCarriesTwoMasks) {
  Scene scene;
  Player& player = MakePlayer(scene);
  player.SetToolbarSelection(3);
  EXPECT_EQ(player.DirtyBits(), 512u);
  NetWriter writer;
  EXPECT_TRUE(player.OnSerialize(writer, false));
  // Entity part: the whole mask (512 packed as F2 10) and none of its fields; then the Player
  // part: the mask again and toolbarSelection.
  EXPECT_EQ(writer.Bytes(), (Bytes{0xF2, 0x10, 0xF2, 0x10, 3}));

  Scene other;
  Player& copy = MakePlayer(other);
  NetReader reader(writer.Bytes());
  copy.OnDeserialize(reader, false);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(copy.toolbarSelection(), 3);
}

TEST(PlayerState, HealthAndStateChangesUseTheEntityPart) {
  Scene scene;
  Player& player = MakePlayer(scene);
  player.sync._health = 5;
  player.SetHealth(9);  // below healthMax 10
  player.SetState("DEAD");
  NetWriter writer;
  player.OnSerialize(writer, false);
  EXPECT_EQ(writer.Bytes(), (Bytes{17, 4, 0, 'D', 'E', 'A', 'D', 9, 17}));
}

TEST(SyncListItem, ElementAndChangeForms) {
  struct Case {
    const char* name;
    bool valid;
    int32_t amount;
    Bytes element;
  };
  const Case cases[] = {
      {"wood", true, 3, {4, 0, 'w', 'o', 'o', 'd', 1, 3}},
      {"", false, 0, {0, 0, 0, 0}},
      {"a", true, 240, {1, 0, 'a', 1, 240}},
      {"a", true, 241, {1, 0, 'a', 1, 0xF1, 0x01}},
      {"a", true, 2288, {1, 0, 'a', 1, 0xF9, 0, 0}},
      {"a", false, -1, {1, 0, 'a', 0, 251, 255, 255, 255, 255}},
  };
  for (const auto& row : cases) {
    struct {
      Item item;
      const Bytes& element;
    } c{Item{row.name, row.valid, row.amount}, row.element};
    NetWriter writer;
    ItemCodec::Write(writer, c.item);
    EXPECT_EQ(writer.Bytes(), c.element) << c.item.name << " " << c.item.amount;
    NetReader reader(c.element);
    Item read;
    ItemCodec::Read(reader, read);
    EXPECT_EQ(read, c.item);
  }

  SyncListItem list;
  list.Add(Item{});
  list.Set(0, Item{"wood", true, 3});
  NetWriter change;
  list.WriteChange(change, ListOp::Set, 0);
  EXPECT_EQ(change.Bytes(), (Bytes{1, 0, 4, 0, 'w', 'o', 'o', 'd', 1, 3}));

  SyncListItem copy;
  copy.Add(Item{"stale", true, 9});
  NetReader reader(change.Bytes());
  uint32_t changedIndex = 99;
  copy.OnChange([&](ListOp, uint32_t index) { changedIndex = index; });
  copy.ReadChange(reader);
  EXPECT_EQ(copy[0], (Item{"wood", true, 3}));
  EXPECT_EQ(changedIndex, 0u);

  // A whole list of count 0 empties the receiving list.
  const Bytes empty = {0, 0};
  NetReader emptyReader(empty);
  copy.ReadAll(emptyReader);
  EXPECT_TRUE(copy.empty());

  // A change for a slot the list does not have is a read error, not a write past the end.
  const Bytes pastEnd = {1, 5, 0, 0, 0, 0};
  NetReader pastReader(pastEnd);
  EXPECT_THROW(copy.ReadChange(pastReader), NetReadError);
}

}  // namespace
}  // namespace vox
