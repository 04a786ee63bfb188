// The item recipe: a scratch item template added to the authored catalogue as the recipe says,
// loaded the way the game loads assets/items.json, its values checked, taken by a player's
// inventory on a running server, worn for its bonuses and made by a recipe that names it.
//
// This file comes first in the binary: it replaces the process's item registry, and the game's
// templates keep pointers into the registry they were built from.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "game/data/ItemTemplate.h"
#include "game/data/RecipeTemplate.h"
#include "entities/PlayerFixture.h"

namespace vox::test {
namespace {

constexpr const char* kCharm = R"({
  "category": "EquipmentHands",
  "maxStack": 4,
  "destroyable": true,
  "toolTip": "<b>{NAME}</b>\nWarm to the touch: +{EQUIPDAMAGEBONUS} damage.\nAmount: {AMOUNT}",
  "image": "textures/items/ember_charm.png",
  "equipDamageBonus": 2,
  "equipDefenseBonus": 1
})";

constexpr const char* kCharmRecipe = R"({
  "Ember Charm": {"ingredients": ["Stone", "Stone", "Leaves", "Stick"], "result": "Ember Charm"}
})";

std::string FileText(const std::string& name) {
  std::ifstream in(AssetsDir() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// assets/items.json with the recipe's entry added, as the file would read.
std::string ItemsFileWithCharm() {
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(FileText("items.json"));
  EXPECT_FALSE(document.contains("Ember Charm")) << "the scratch item must not be in the real file";
  document["Ember Charm"] = nlohmann::ordered_json::parse(kCharm);
  return document.dump(2);
}

// assets/recipes.json with the recipe's entry added at the end.
std::string RecipesFileWithCharm() {
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(FileText("recipes.json"));
  document.update(nlohmann::ordered_json::parse(kCharmRecipe));
  return document.dump(2);
}

TEST(ItemRecipe, TheTemplateCarriesItsAuthoredValues) {
  const auto items = ItemTemplate::ParseText(ItemsFileWithCharm());
  ASSERT_EQ(items.count("Ember Charm"), 1u);
  const ItemTemplate& charm = items.at("Ember Charm");
  EXPECT_EQ(charm.name, "Ember Charm");
  EXPECT_EQ(charm.category, "EquipmentHands");
  EXPECT_EQ(charm.maxStack, 4);
  EXPECT_TRUE(charm.destroyable);
  EXPECT_EQ(charm.equipDamageBonus, 2);
  EXPECT_EQ(charm.equipDefenseBonus, 1);
  EXPECT_EQ(charm.equipHealthBonus, 0) << "a value left out takes its default";
  EXPECT_EQ(charm.spawnOnUse, "") << "without spawnOnUse the item cannot be placed";
  EXPECT_EQ(items.size(), ItemTemplate::ParseText(FileText("items.json")).size() + 1);

  ItemTemplate::LoadForTesting(nlohmann::json::parse(ItemsFileWithCharm()));
  EXPECT_EQ(Tooltip(MakeItem(ItemTemplate::dict().at("Ember Charm"), 3)),
            "<b>Ember Charm</b>\nWarm to the touch: +2 damage.\nAmount: 3");
}

// A player on a running server whose item and recipe registries are the authored files with the
// scratch entries added.
class CharmOnAPlayer : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    ItemTemplate::LoadForTesting(nlohmann::json::parse(ItemsFileWithCharm()));
    RecipeTemplate::LoadForTesting(RecipesFileWithCharm());
    Fill({None(), None(), None()});
    for (int i = 0; i < player_->craftingSize; ++i) player_->craftingItems().Add(None());
  }
  static const ItemTemplate& Charm() { return Template("Ember Charm"); }
};

TEST_F(CharmOnAPlayer, TheInventoryStacksItUpToItsMaxStack) {
  ASSERT_TRUE(player_->InventoryAddAmount(Charm(), 6));
  EXPECT_EQ(Inventory(),
            (std::vector<Item>{Item{"Ember Charm", true, 4}, Item{"Ember Charm", true, 2}, Item{}}));
  EXPECT_FALSE(player_->InventoryCanAddAmount(Charm(), 7)) << "one free slot holds four more, not seven";
  EXPECT_EQ(player_->InventoryCountAmount("Ember Charm"), 6);
}

TEST_F(CharmOnAPlayer, WornItAddsItsBonusesAndARecipeMakesIt) {
  const int32_t damage = player_->damage();
  const int32_t defense = player_->defense();
  ASSERT_TRUE(player_->InventoryAddAmount(Charm(), 1));
  player_->DoUseInventoryItem(0);  // equipment is worn by using it
  EXPECT_FALSE(player_->inventory()[0].valid);
  EXPECT_EQ(player_->damage(), damage + 2);
  EXPECT_EQ(player_->defense(), defense + 1);

  const std::vector<std::string> ingredients{"Stone", "Stone", "Leaves", "Stick"};
  for (size_t i = 0; i < ingredients.size(); ++i) player_->craftingItems().Set(i, Item{ingredients[i], true, 1});
  player_->DoCraft(1);
  EXPECT_EQ(player_->inventory()[1], (Item{"Ember Charm", true, 1}));
  for (const Item& slot : player_->craftingItems().Items()) EXPECT_FALSE(slot.valid) << "each ingredient is used up";
}

}  // namespace
}  // namespace vox::test
