#pragma once
// Authored item kinds, one per kind (wood, stone, a sword, a potion...), read from
// assets/items.json: {"Name": {"category": "...", "maxStack": 64, ...}, ...}. Templates never change
// at run time. The registry is built once per process on first use, on the server and on every
// client alike, and lives until the process ends.
//
// category is matched by prefix: "Potion..." can be used as a potion, "Equipment..." can be equipped,
// and an equipment slot accepts an item whose category begins with the slot's type.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/Item.h"

namespace vox {

struct ItemTemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ItemTemplate {
  std::string name;
  std::string category;
  int32_t maxStack = 0;
  bool destroyable = false;
  std::string toolTip;
  std::string image;          // icon picture, relative to assets/
  bool usageDestroy = false;  // using it as a potion consumes one unit
  int32_t usageHealth = 0;
  int32_t equipHealthBonus = 0;
  int32_t equipDamageBonus = 0;
  int32_t equipDefenseBonus = 0;
  std::string modelTemplate;  // object template shown when worn or held; empty = none
  std::string spawnOnUse;     // voxel template that placing this item creates; empty = cannot be placed

  // The registry: name -> template. Built from assets/items.json on first use. Throws
  // ItemTemplateError when the file cannot be read or is malformed; every later call throws the
  // same way (nothing half-built is kept).
  static const std::map<std::string, ItemTemplate>& dict();
  // Replaces the registry with the templates of a document of the same form (tests, tools).
  static void LoadForTesting(const nlohmann::json& document);
  // Parses a document of the items.json form.
  static std::map<std::string, ItemTemplate> Parse(const nlohmann::json& document);
  // Parses the text of such a document; two templates of the same name are an error.
  static std::map<std::string, ItemTemplate> ParseText(const std::string& text);
};

// One unit count of a template in a slot.
Item MakeItem(const ItemTemplate& itemTemplate, int32_t amount);

// The template of an item's name; throws ItemTemplateError when no template has that name.
const ItemTemplate& TemplateOf(const Item& item);

// True when the item has a name and the registry holds it.
bool TemplateExists(const Item& item);

// The template's tooltip with {NAME}, {CATEGORY}, {EQUIPDAMAGEBONUS}, {EQUIPDEFENSEBONUS},
// {EQUIPHEALTHBONUS}, {USAGEHEALTH}, {DESTROYABLE} and {AMOUNT} replaced, in that order, on the
// growing text (a name that itself holds a later placeholder is replaced too).
std::string Tooltip(const Item& item);

}  // namespace vox
