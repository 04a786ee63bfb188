/*
 * Loads crafting recipes and matches them against slots. ParseText takes each recipe through three
 * steps: ReadRecipe checks its JSON form, FitToSlots gives it the fixed ingredient count, and
 * UnknownItemOf checks its names against the item templates. Survivors go into a RecipeDict, whose
 * vector keeps the authored order and whose map finds positions by name. dict() caches the result,
 * and FirstCraftableWith scans it in order with CanCraftWith.
 */
#include "game/data/RecipeTemplate.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"

namespace vox {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Unset until a load succeeds; dict() fills it and LoadForTesting overwrites it.
std::optional<RecipeDict>& RecipeCache() {
  static std::optional<RecipeDict> cache;
  return cache;
}

// One ingredient or result entry: an item name, or "" for null (any item / no result).
std::string EntryName(const OrderedJson& entry, const std::string& recipe, const char* what) {
  if (entry.is_null()) return {};
  if (!entry.is_string()) throw RecipeTemplateError("recipe " + recipe + ": " + what + " must be an item name or null");
  return entry.get<std::string>();
}

// A missing list or result simply stays empty, while a wrong type throws and ends the whole load.
// The list may have any length at this point.
RecipeTemplate ReadRecipe(const std::string& name, const OrderedJson& fields) {
  if (!fields.is_object()) throw RecipeTemplateError("recipe " + name + " must be an object");
  RecipeTemplate recipe;
  recipe.name = name;
  if (auto it = fields.find("ingredients"); it != fields.end()) {
    if (!it->is_array()) throw RecipeTemplateError("recipe " + name + ": ingredients must be a list");
    for (const OrderedJson& entry : *it) recipe.ingredients.push_back(EntryName(entry, name, "an ingredient"));
  }
  if (auto it = fields.find("result"); it != fields.end()) recipe.result = EntryName(*it, name, "the result");
  return recipe;
}

// Pads the ingredients with empty entries or cuts them to the slot count. Cutting an entry that
// names an item changes what the recipe asks for, so the author hears of it.
void FitToSlots(RecipeTemplate& recipe) {
  constexpr size_t kSlots = RecipeTemplate::recipeSize;
  // The size test must come first: with fewer than kSlots entries, begin() + kSlots would lie past
  // the end. Surplus blank entries are cut without a warning.
  if (recipe.ingredients.size() > kSlots &&
      std::any_of(recipe.ingredients.begin() + kSlots, recipe.ingredients.end(),
                  [](const std::string& entry) { return !entry.empty(); })) {
    spdlog::warn("recipe {}: {} ingredients, only the first {} are used", recipe.name, recipe.ingredients.size(),
                 kSlots);
  }
  // Also pads: ["Wood"] becomes Wood and three blanks, and such a recipe still needs an item in
  // all four slots.
  recipe.ingredients.resize(kSlots);
}

// The first item the recipe names that has no template; empty when every name has one.
std::string UnknownItemOf(const RecipeTemplate& recipe, const std::map<std::string, ItemTemplate>& items) {
  for (const std::string& ingredient : recipe.ingredients) {
    if (!ingredient.empty() && items.count(ingredient) == 0) return ingredient;
  }
  if (!recipe.result.empty() && items.count(recipe.result) == 0) return recipe.result;
  return {};
}

}  // namespace

bool RecipeTemplate::CanCraftWith(const std::vector<Item>& slots) const {
  // Without this, a recipe of blanks alone would match any four filled slots. It also covers an
  // empty list, for which all_of is true.
  if (std::all_of(ingredients.begin(), ingredients.end(), [](const std::string& entry) { return entry.empty(); })) {
    return false;
  }
  // Guards the indexing below.
  if (slots.size() < ingredients.size()) return false;
  for (size_t i = 0; i < ingredients.size(); ++i) {
    // Checked before the name, because an emptied slot can still carry its old one. For Wood, "",
    // "", Stone the slots Wood, Iron, Iron, Stone match, but clearing the second slot makes the
    // match fail.
    if (!slots[i].valid) return false;
    
    if (!ingredients[i].empty() && slots[i].name != ingredients[i]) return false;
  }
  return true;
}

bool RecipeDict::Add(RecipeTemplate recipe) {
  // The map stores the index the recipe is about to get, so the push must follow directly. Indices
  // stay right when the vector grows and moves its elements; pointers would not. The name is
  // copied into the map before the recipe is moved from.
  if (!byName_.emplace(recipe.name, recipes_.size()).second) return false;
  recipes_.push_back(std::move(recipe));
  return true;
}

// The pointer leads into the vector, so a later Add or a replaced registry can invalidate it.
const RecipeTemplate* RecipeDict::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &recipes_[it->second];
}

const RecipeTemplate* RecipeDict::FirstCraftableWith(const std::vector<Item>& slots) const {
  for (const RecipeTemplate& recipe : recipes_) {
    if (recipe.CanCraftWith(slots)) return &recipe;
  }
  return nullptr;
}

RecipeDict RecipeTemplate::ParseText(const std::string& text, const std::map<std::string, ItemTemplate>& items) {
  // A JSON object may repeat a key and a plain parse keeps only one of them: two recipes of one
  // name would silently become one. The ordered form keeps the authored order.
  std::map<std::string, int> seen;
  std::string duplicate;
  int depth = 0;
  auto callback = [&](int, OrderedJson::parse_event_t event, OrderedJson& parsed) {
    using Event = OrderedJson::parse_event_t;
    if (event == Event::object_start || event == Event::array_start) ++depth;
    if (event == Event::object_end || event == Event::array_end) --depth;
    // Only keys directly inside the top-level object count, so "result" may recur in every recipe.
    // The first repeated name found is kept for the message.
    if (event == Event::key && depth == 1 && ++seen[parsed.get<std::string>()] == 2 && duplicate.empty()) {
      duplicate = parsed.get<std::string>();
    }
    return true;
  };
  OrderedJson document;
  try {
    document = OrderedJson::parse(text, callback);
  } catch (const nlohmann::json::exception& e) {
    throw RecipeTemplateError(std::string("bad recipes: ") + e.what());
  }
  if (!duplicate.empty()) throw RecipeTemplateError("two recipes named \"" + duplicate + "\"");
  if (!document.is_object()) throw RecipeTemplateError("recipes must be an object of names");

  RecipeDict recipes;
  for (const auto& [name, fields] : document.items()) {
    RecipeTemplate recipe = ReadRecipe(name, fields);
    // Fitting comes before the name check, so an unknown item in a fifth position is cut with a
    // warning and does not cost the recipe its place.
    FitToSlots(recipe);
    if (std::string unknown = UnknownItemOf(recipe, items); !unknown.empty()) {
      spdlog::error("recipe {}: no item template named \"{}\"; the recipe is left out", name, unknown);
      continue;
    }
    recipes.Add(std::move(recipe));
  }
  return recipes;
}

const RecipeDict& RecipeTemplate::dict() {
  auto& cache = RecipeCache();
  if (!cache) {
    // Fetched outside the try below, so a failure in the item templates keeps its own error type
    // and message.
    const auto& items = ItemTemplate::dict();
    auto path = AssetsDir() / "recipes.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeTemplateError("cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
      cache = ParseText(text.str(), items);
    } catch (const RecipeTemplateError& e) {
      throw RecipeTemplateError(path.string() + ": " + e.what());
    }
  }
  return *cache;
}

// Names are checked once, at this moment: test item templates must be loaded first, and replacing
// them later does not recheck the recipes. If parsing throws, the previous registry stays.
void RecipeTemplate::LoadForTesting(const std::string& text) { RecipeCache() = ParseText(text, ItemTemplate::dict()); }

}  // namespace vox
