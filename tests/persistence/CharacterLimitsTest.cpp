// What a character file may hold beyond its format: each value no play can make is refused with a
// message that names it, and the edges of what play can make are accepted.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"
#include "game/data/ItemTemplate.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/CharacterLimits.h"

namespace vox {
namespace {

// Every test starts with the same two item templates loaded, because the stack range that an
// amount is judged against comes from there.
class CharacterLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Stone" gives the range 1..64 in the expected messages. "Sword" names no maxStack, and its
    // range is 1..1.
    ItemTemplate::LoadForTesting(nlohmann::json::parse(R"({
      "Stone": {"category": "Block", "maxStack": 64},
      "Sword": {"category": "EquipmentWeapon"}
    })"));
  }

  // A character as play leaves it: on the ground, a few stacks, empty slots with old values.
  static CharacterRecord Playable() {
    CharacterRecord record;
    record.position = {12.5f, 41.0f, -3.25f};
    record.health = 10;
    // Slot 3 holds a name with no template and the amount -7. The unchanged record is expected to
    // pass, so an amount is judged only where the item is known.
    record.inventory = {{"Stone", true, 64}, {"Stone", false, 0}, {}, {"Gone", true, -7}};
    record.equipment = {{"Sword", true, 1}, {}};
    record.craftingItems = {{"Stone", true, 1}, {}, {}, {}};
    return record;
  }

  // The refusal's message, or "" when the record passes.
  static std::string Refusal(const CharacterLimits& limits, const CharacterRecord& record) {
    // Turning the refusal into text lets one comparison cover accepted and refused records.
    // Another exception type is not caught here, so it fails the test instead of looking like a
    // refusal.
    try {
      limits.Check(record);
    } catch (const CharacterFileError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(CharacterLimitsTest, EachValueNoPlayCanMakeIsRefusedByName) {
  // Both constants must stay constexpr: the lambdas below read them without capturing them, which
  // the language allows only for constants like these.
  constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(CharacterRecord&)> change;
    std::string message;  // "" when the record is one play can make
  };
  // Bounds are tried from both sides: y 10000 passes and 10001 is refused, 4096 slots pass and
  // 4097 are refused, a stack of 64 passes and 65 is refused. The odd floats, such as -1000.5 and
  // 3.0e9, are exact in binary, so the messages can be compared as whole strings.
  const Case cases[] = {
      {"as play leaves it", [](CharacterRecord&) {}, ""},
      {"the edges of the box", [](CharacterRecord& r) { r.position = {-1.0e6f, 10000.0f, 1.0e6f}; }, ""},
      {"the lowest y", [](CharacterRecord& r) { r.position.y = -1000.0f; }, ""},
      {"a full list", [](CharacterRecord& r) { r.inventory.resize(4096); }, ""},
      {"an item that does not stack holds one", [](CharacterRecord& r) { r.inventory[2] = {"Sword", true, 1}; }, ""},
      {"an empty slot's old amount is not judged", [](CharacterRecord& r) { r.inventory[1].amount = -5; }, ""},
      {"the lowest amount",
       [](CharacterRecord& r) { r.inventory[0].amount = std::numeric_limits<int32_t>::min(); },
       "inventory slot 0: \"Stone\" amount -2147483648 is outside 1..64 (its stack)"},
      {"an amount of none", [](CharacterRecord& r) { r.craftingItems[0].amount = 0; },
       "craftingItems slot 0: \"Stone\" amount 0 is outside 1..64 (its stack)"},
      {"one over the stack", [](CharacterRecord& r) { r.inventory[0].amount = 65; },
       "inventory slot 0: \"Stone\" amount 65 is outside 1..64 (its stack)"},
      {"two of what does not stack", [](CharacterRecord& r) { r.equipment[0].amount = 2; },
       "equipment slot 0: \"Sword\" amount 2 is outside 1..1 (its stack)"},
      {"the highest amount", [](CharacterRecord& r) { r.inventory[0].amount = std::numeric_limits<int32_t>::max(); },
       "inventory slot 0: \"Stone\" amount 2147483647 is outside 1..64 (its stack)"},
      {"x not a number", [](CharacterRecord& r) { r.position.x = kNotANumber; }, "position x NaN is not a finite number"},
      {"y infinite", [](CharacterRecord& r) { r.position.y = -kInfinity; }, "position y -INF is not a finite number"},
      {"z infinite", [](CharacterRecord& r) { r.position.z = kInfinity; }, "position z INF is not a finite number"},
      {"x far out", [](CharacterRecord& r) { r.position.x = -1.5e6f; }, "position x -1500000 is outside -1000000..1000000"},
      {"z far out", [](CharacterRecord& r) { r.position.z = 3.0e9f; }, "position z 3000000000 is outside -1000000..1000000"},
      {"under the world", [](CharacterRecord& r) { r.position.y = -1000.5f; }, "position y -1000.5 is outside -1000..10000"},
      {"over the sky", [](CharacterRecord& r) { r.position.y = 10001.0f; }, "position y 10001 is outside -1000..10000"},
      {"one slot too many", [](CharacterRecord& r) { r.equipment.resize(4097); },
       "equipment holds 4097 slots, more than 4096 (CharacterFile.maxListSlots)"},
      {"200,000 items", [](CharacterRecord& r) { r.inventory.assign(200000, Item{"Stone", true, 1}); },
       "inventory holds 200000 slots, more than 4096 (CharacterFile.maxListSlots)"},
  };
  // Default limits, so the bounds quoted in the messages are those of CharacterLimits itself. The
  // next test ties them to tuning.json.
  const CharacterLimits limits;
  for (const Case& c : cases) {
    // A new record for each case keeps one change from leaking into the next.
    CharacterRecord record = Playable();
    c.change(record);
    EXPECT_EQ(Refusal(limits, record), c.message) << c.what;
  }
}

// The first half fails when tuning.json and the defaults in the code drift apart, and the second
// shows that the limits follow tuning.
TEST_F(CharacterLimitsTest, TheAuthoredLimitsAreTheDefaultsAndTuningMovesThem) {
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  const CharacterLimits authored = CharacterLimits::FromTuning(tuning);
  const CharacterLimits defaults;
  EXPECT_EQ(authored.minY, defaults.minY);
  EXPECT_EQ(authored.maxY, defaults.maxY);
  EXPECT_EQ(authored.maxHorizontal, defaults.maxHorizontal);
  EXPECT_EQ(authored.maxListSlots, defaults.maxListSlots);

  // Both new bounds are needed for the record below to pass: 200000 slots exceed the default 4096,
  // and y -15000 lies under the default -1000.
  tuning.Set("maxListSlots", "300000");
  tuning.Set("minY", "-20000.0");
  CharacterRecord record = Playable();
  // Empty items leave only the number of slots to be judged.
  record.inventory.assign(200000, Item{});
  record.position.y = -15000.0f;
  // The limits are built again after the changes, since `authored` was made from the earlier
  // values.
  EXPECT_EQ(Refusal(CharacterLimits::FromTuning(tuning), record), "");
}

}  // namespace
}  // namespace vox
