#pragma once
// Authored crafting recipes, read from assets/recipes.json:
//   {"Name": {"ingredients": ["Wood", "", null, "Stone"], "result": "Planks"}, ...}
// An ingredient names the item template that must lie in the crafting slot of the same position;
// an empty entry ("" or null) takes any item, but its slot must still hold one. The result is an
// item template, or none ("" / null / left out): a recipe without a result matches but makes
// nothing, which lets authored data block a layout.
//
// The registry keeps the file's order: where several recipes match, the first one in the file
// wins. It is built once per process on first use, after the item templates, on the server and on
// every client alike.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/Item.h"
#include "game/data/ItemTemplate.h"

namespace vox {

struct RecipeTemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RecipeDict;

struct RecipeTemplate {
  // Crafting slots a recipe describes; loaded recipes have exactly this many ingredients.
  static constexpr size_t recipeSize = 4;

  std::string name;
  std::vector<std::string> ingredients;  // item template names by slot; "" = any item
  std::string result;                    // item template name; "" = makes nothing

  // True when the recipe has at least one named ingredient and the slots (index 0 first) hold,
  // at every ingredient's position, a valid item of that name (any valid item for an empty entry).
  // Amounts do not matter; slots beyond the ingredients are not looked at.
  bool CanCraftWith(const std::vector<Item>& slots) const;

  // The registry, built from assets/recipes.json on first use. Throws RecipeTemplateError when the
  // file cannot be read or is malformed, or two recipes share a name (and ItemTemplateError when
  // the item templates cannot be built); every later call tries again, nothing half-built is kept.
  static const RecipeDict& dict();
  // Replaces the registry with the recipes of a text of the recipes.json form, checked against
  // the current item templates (tests, tools).
  static void LoadForTesting(const std::string& text);
  // Parses the text of such a document against the given item templates. A recipe naming an
  // item that has no template is left out with an error line; the others are kept.
  static RecipeDict ParseText(const std::string& text, const std::map<std::string, ItemTemplate>& items);
};

// Recipes by name, in the order they were authored.
class RecipeDict {
 public:
  // Appends a recipe; false, and nothing added, when its name is already taken.
  bool Add(RecipeTemplate recipe);
  // The recipe of that name, or nullptr.
  const RecipeTemplate* Find(const std::string& name) const;
  // The first recipe in authored order whose CanCraftWith holds for the slots, or nullptr.
  const RecipeTemplate* FirstCraftableWith(const std::vector<Item>& slots) const;

  size_t size() const { return recipes_.size(); }
  bool empty() const { return recipes_.empty(); }
  auto begin() const { return recipes_.begin(); }
  auto end() const { return recipes_.end(); }

 private:
  std::vector<RecipeTemplate> recipes_;
  std::map<std::string, size_t> byName_;
};

}  // namespace vox
