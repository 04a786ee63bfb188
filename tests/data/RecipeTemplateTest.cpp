// Recipes: which slot layouts a recipe accepts, how recipes.json is read (order, padding, refusals),
// and the authored recipes against the authored items.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/data/RecipeTemplate.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

Item Slot(const std::string& name, int32_t amount) { return Item{name, true, amount}; }
Item EmptySlot() { return Item{}; }

std::map<std::string, ItemTemplate> SmallItems() {
  return ItemTemplate::ParseText(R"({"Wood": {"maxStack": 64}, "Stone": {"maxStack": 64}, "Dirt": {"maxStack": 64},
                                     "Sword": {"maxStack": 1}})");
}

std::vector<std::string> NamesInOrder(const RecipeDict& recipes) {
  std::vector<std::string> names;
  for (const RecipeTemplate& recipe : recipes) names.push_back(recipe.name);
  return names;
}

TEST(RecipeTemplate, CanCraftWithComparesNamesByPositionAndNeedsEverySlotFilled) {
  struct Case {
    const char* name;
    std::vector<std::string> ingredients;
    std::vector<Item> slots;
    bool craftable;
  };
  const std::vector<Case> cases = {
      {"an open entry still needs an item in its slot", {"Wood", "Wood", "", ""},
       {Slot("Wood", 1), Slot("Wood", 5), EmptySlot(), EmptySlot()}, false},
      {"open entries take any item; amounts do not matter", {"Wood", "Wood", "", ""},
       {Slot("Wood", 1), Slot("Wood", 5), Slot("Stone", 1), Slot("Dirt", 2)}, true},
      {"positions count", {"Wood", "Stone", "Wood", "Stone"},
       {Slot("Stone", 1), Slot("Wood", 1), Slot("Stone", 1), Slot("Wood", 1)}, false},
      {"the same items in the same places", {"Wood", "Stone", "Wood", "Stone"},
       {Slot("Wood", 1), Slot("Stone", 9), Slot("Wood", 1), Slot("Stone", 1)}, true},
      {"a recipe of open entries only never crafts", {"", "", "", ""},
       {Slot("Wood", 1), Slot("Wood", 1), Slot("Wood", 1), Slot("Wood", 1)}, false},
      {"a recipe without ingredients never crafts", {}, {Slot("Wood", 1)}, false},
      {"fewer slots than entries", {"Wood", "Wood", "", ""}, {Slot("Wood", 1), Slot("Wood", 1), Slot("Wood", 1)}, false},
      {"slots beyond the entries are not looked at", {"Wood", "Stone"},
       {Slot("Wood", 1), Slot("Stone", 1), EmptySlot(), Slot("Dirt", 1)}, true},
      {"an empty slot that still names the item does not count", {"Wood", "Wood", "Wood", "Wood"},
       {Slot("Wood", 1), Item{"Wood", false, 3}, Slot("Wood", 1), Slot("Wood", 1)}, false},
  };
  for (const Case& c : cases) {
    RecipeTemplate recipe;
    recipe.ingredients = c.ingredients;
    recipe.result = "Sword";
    EXPECT_EQ(recipe.CanCraftWith(c.slots), c.craftable) << c.name;
  }
}

TEST(RecipeTemplate, ParseKeepsFileOrderAndFitsIngredientsToTheSlots) {
  test::LogCapture log;
  // Names out of alphabetical order, so a sorted reading would show.
  const RecipeDict recipes = RecipeTemplate::ParseText(R"({
    "Zebra": {"ingredients": ["Wood"], "result": "Sword"},
    "Apple": {"ingredients": ["Stone", null, "", "Dirt", "", null], "result": null},
    "Mango": {"ingredients": ["Wood", "Wood", "Wood", "Wood", "Stone", "Dirt"]},
    "Kiwi": {"ingredients": [], "result": ""}
  })", SmallItems());
  EXPECT_EQ(NamesInOrder(recipes), (std::vector<std::string>{"Zebra", "Apple", "Mango", "Kiwi"}));
  using Names = std::vector<std::string>;
  EXPECT_EQ(recipes.Find("Zebra")->ingredients, (Names{"Wood", "", "", ""}));
  EXPECT_EQ(recipes.Find("Zebra")->result, "Sword");
  EXPECT_EQ(recipes.Find("Apple")->ingredients, (Names{"Stone", "", "", "Dirt"}));
  EXPECT_EQ(recipes.Find("Apple")->result, "");
  EXPECT_EQ(recipes.Find("Mango")->ingredients, (Names{"Wood", "Wood", "Wood", "Wood"}));
  EXPECT_EQ(recipes.Find("Kiwi")->ingredients, (Names{"", "", "", ""}));
  EXPECT_EQ(recipes.Find("Nothing"), nullptr);
  // Cutting open entries loses nothing; cutting named ones changes the recipe, and says so.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"recipe Mango: 6 ingredients, only the first 4 are used"}));
}

TEST(RecipeTemplate, TheFirstMatchingRecipeInFileOrderIsCrafted) {
  const RecipeDict recipes = RecipeTemplate::ParseText(R"({
    "Zebra": {"ingredients": ["Wood", "", "", ""], "result": "Sword"},
    "Apple": {"ingredients": ["Wood", "Stone", "Stone", "Stone"], "result": "Dirt"}
  })", SmallItems());
  const std::vector<Item> both = {Slot("Wood", 1), Slot("Stone", 1), Slot("Stone", 1), Slot("Stone", 1)};
  ASSERT_NE(recipes.FirstCraftableWith(both), nullptr);
  EXPECT_EQ(recipes.FirstCraftableWith(both)->name, "Zebra");
  const std::vector<Item> neither = {Slot("Stone", 1), Slot("Stone", 1), Slot("Stone", 1), Slot("Stone", 1)};
  EXPECT_EQ(recipes.FirstCraftableWith(neither), nullptr);
}

TEST(RecipeTemplate, ARecipeNamingAnUnknownItemIsLeftOutWithAnError) {
  test::LogCapture log;
  const RecipeDict recipes = RecipeTemplate::ParseText(R"({
    "Good": {"ingredients": ["Wood", "Wood", "Wood", "Wood"], "result": "Sword"},
    "Typo": {"ingredients": ["Wood", "Wod", "Wood", "Wood"], "result": "Sword"},
    "Dream": {"ingredients": ["Stone", "Stone", "Stone", "Stone"], "result": "Golden Sword"},
    "Late": {"ingredients": ["Dirt", "Dirt", "Dirt", "Dirt"], "result": "Sword"}
  })", SmallItems());
  EXPECT_EQ(NamesInOrder(recipes), (std::vector<std::string>{"Good", "Late"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "recipe Typo: no item template named \"Wod\"; the recipe is left out",
                             "recipe Dream: no item template named \"Golden Sword\"; the recipe is left out",
                         }));
}

TEST(RecipeTemplate, MalformedFilesAreRefusedWhole) {
  const std::vector<std::string> bad = {
      R"({"Planks": {"ingredients": ["Wood"]}, "Planks": {"ingredients": ["Stone"]}})",  // two of one name
      R"({"Planks": {"ingredients": ["Wood"]})",                                         // torn
      R"(["Planks"])",
      R"({"Planks": ["Wood"]})",
      R"({"Planks": {"ingredients": "Wood"}})",
      R"({"Planks": {"ingredients": ["Wood", 3]}})",
      R"({"Planks": {"ingredients": ["Wood"], "result": {"name": "Wood"}}})",
  };
  for (const std::string& text : bad) {
    EXPECT_THROW(RecipeTemplate::ParseText(text, SmallItems()), RecipeTemplateError) << text;
  }
  // A key repeated deeper down is no second recipe.
  EXPECT_EQ(RecipeTemplate::ParseText(R"({"Planks": {"ingredients": ["Wood"], "x": {"Planks": 1, "Planks": 2}}})",
                                      SmallItems())
                .size(),
            1u);
}

std::string ReadAsset(const std::string& file) {
  std::ifstream in(std::string(VOXSAND_SOURCE_DIR) + "/assets/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every authored recipe loads, can be made from what mining the world yields (the block items)
// and what other recipes make, and is not hidden behind an earlier recipe that matches whatever
// it matches.
TEST(AuthoredRecipes, EveryRecipeLoadsAndCanBeCraftedFromTheWorld) {
  test::LogCapture log;
  const auto items = ItemTemplate::ParseText(ReadAsset("items.json"));
  const std::string text = ReadAsset("recipes.json");
  const RecipeDict recipes = RecipeTemplate::ParseText(text, items);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_EQ(recipes.size(), nlohmann::json::parse(text).size()) << "a recipe was left out";
  EXPECT_GE(recipes.size(), 8u);

  std::set<std::string> reachable;
  for (const auto& [name, item] : items) {
    if (!item.spawnOnUse.empty()) reachable.insert(name);
  }
  ASSERT_EQ(reachable.size(), 8u);
  for (bool grew = true; grew;) {
    grew = false;
    for (const RecipeTemplate& recipe : recipes) {
      bool makeable = true;
      for (const std::string& ingredient : recipe.ingredients) {
        if (!ingredient.empty() && reachable.count(ingredient) == 0) makeable = false;
      }
      if (makeable && !recipe.result.empty()) grew |= reachable.insert(recipe.result).second;
    }
  }
  for (const RecipeTemplate& recipe : recipes) {
    EXPECT_FALSE(recipe.result.empty()) << recipe.name;
    EXPECT_EQ(reachable.count(recipe.result), 1u) << recipe.name << " cannot be made from what the world yields";
  }

  for (auto later = recipes.begin(); later != recipes.end(); ++later) {
    for (auto earlier = recipes.begin(); earlier != later; ++earlier) {
      bool coversLater = std::any_of(earlier->ingredients.begin(), earlier->ingredients.end(),
                                     [](const std::string& entry) { return !entry.empty(); });
      for (size_t i = 0; i < RecipeTemplate::recipeSize; ++i) {
        if (!earlier->ingredients[i].empty() && earlier->ingredients[i] != later->ingredients[i]) coversLater = false;
      }
      EXPECT_FALSE(coversLater) << later->name << " is never crafted: " << earlier->name << " comes first";
    }
  }
}

}  // namespace
}  // namespace vox
