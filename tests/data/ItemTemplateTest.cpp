#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/data/ItemTemplate.h"

namespace vox {
namespace {

TEST(ItemTemplate, TooltipFillsEveryPlaceholderInOrder) {
  ItemTemplate::LoadForTesting(nlohmann::json::parse(R"({
    "Sword": {"category": "EquipmentWeapon", "maxStack": 1, "destroyable": true, "equipDamageBonus": 4,
              "equipDefenseBonus": -1, "equipHealthBonus": 2, "usageHealth": 0,
              "toolTip": "{NAME} ({CATEGORY}) dmg {EQUIPDAMAGEBONUS} def {EQUIPDEFENSEBONUS} hp {EQUIPHEALTHBONUS} use {USAGEHEALTH} destroyable {DESTROYABLE} x{AMOUNT} {name}"},
    "Plain": {"category": "Block", "maxStack": 64, "toolTip": "Just a block."},
    "Tricky": {"category": "{AMOUNT}", "maxStack": 5, "toolTip": "{CATEGORY}"}
  })"));
  struct Case {
    Item item;
    std::string tooltip;
  };
  const Case cases[] = {
      {Item{"Sword", true, 1}, "Sword (EquipmentWeapon) dmg 4 def -1 hp 2 use 0 destroyable Yes x1 {name}"},
      {Item{"Plain", true, 0}, "Just a block."},
      {Item{"Tricky", true, 3}, "3"},  // a category holding a later placeholder is replaced too
  };
  for (const auto& c : cases) EXPECT_EQ(Tooltip(c.item), c.tooltip);
  EXPECT_TRUE(TemplateExists(Item{"Plain", false, 0}));
  EXPECT_FALSE(TemplateExists(Item{}));
  EXPECT_FALSE(TemplateExists(Item{"Nothing", true, 1}));
  EXPECT_THROW(TemplateOf(Item{"Nothing", true, 1}), ItemTemplateError);
}

TEST(ItemTemplate, TwoTemplatesOfOneNameAreRefused) {
  EXPECT_THROW(ItemTemplate::ParseText(R"({"Stone": {"maxStack": 1}, "Stone": {"maxStack": 2}})"), ItemTemplateError);
  EXPECT_EQ(ItemTemplate::ParseText(R"({"Stone": {"maxStack": 1, "x": {"Stone": 1}}})").size(), 1u);
  EXPECT_THROW(ItemTemplate::ParseText(R"({"Stone": {"maxStack": "many"}})"), ItemTemplateError);
}

// A number the field's type cannot hold is refused with the template's and the field's names,
// never converted (a double beyond int's range converts to nothing defined).
TEST(ItemTemplate, NumberBeyondTheFieldsRangeIsRefusedNamingTheField) {
  for (const char* value : {"1e300", "2147483648", "2.5"}) {
    try {
      ItemTemplate::ParseText(std::string(R"({"Ring": {"equipHealthBonus": )") + value + "}}");
      ADD_FAILURE() << "equipHealthBonus " << value << " was taken";
    } catch (const ItemTemplateError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("item template Ring"), std::string::npos) << message;
      EXPECT_NE(message.find("\"equipHealthBonus\" must be a whole number from -2147483648 to 2147483647"),
                std::string::npos)
          << message;
    }
  }
  EXPECT_EQ(ItemTemplate::ParseText(R"({"Ring": {"equipHealthBonus": 2147483647}})").at("Ring").equipHealthBonus,
            2147483647);
}

}  // namespace
}  // namespace vox

namespace vox {
namespace {

// The authored catalogue has what the game needs: a block for every voxel kind, potions, and
// equipment for every slot type; and the player's defaults name real templates.
TEST(AuthoredItems, CatalogueCoversTheGame) {
  auto templates = ItemTemplate::ParseText([] {
    std::ifstream in(std::string(VOXSAND_SOURCE_DIR) + "/assets/items.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }());
  std::set<std::string> voxels, slots;
  int potions = 0;
  for (const auto& [name, item] : templates) {
    EXPECT_GE(item.maxStack, 1) << name;
    if (!item.spawnOnUse.empty()) voxels.insert(item.spawnOnUse);
    if (item.category.rfind("Potion", 0) == 0) ++potions;
    if (item.category.rfind("Equipment", 0) == 0) slots.insert(item.category);
  }
  EXPECT_EQ(voxels, (std::set<std::string>{"VoxelSnow", "VoxelStone", "VoxelWater", "VoxelSand", "VoxelGrass",
                                           "VoxelDirt", "VoxelWood", "VoxelLeaves"}));
  EXPECT_GE(potions, 2);
  EXPECT_EQ(slots, (std::set<std::string>{"EquipmentWeapon", "EquipmentHead", "EquipmentChest", "EquipmentLegs",
                                          "EquipmentShield", "EquipmentShoulders", "EquipmentHands", "EquipmentFeet"}));

  std::ifstream in(std::string(VOXSAND_SOURCE_DIR) + "/assets/templates.json");
  auto player = nlohmann::json::parse(in).at("Player");
  for (const char* list : {"defaultItems", "defaultEquipment"}) {
    for (const auto& name : player.at(list)) {
      if (name != "") {
        EXPECT_EQ(templates.count(name.get<std::string>()), 1u) << name;
      }
    }
  }
}

}  // namespace
}  // namespace vox
