/*
 * Builds the item registry from JSON and answers lookups against it. The first call of dict()
 * reads the file and passes its text to ParseText, which refuses repeated names and hands the
 * document to Parse for the fields. TemplateOf, TemplateExists and Tooltip go through dict(), so
 * any of them may trigger that load and throw its errors. The cache is shared by all callers,
 * without a lock of its own.
 */
#include "game/data/ItemTemplate.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonNumber.h"

namespace vox {

namespace {

// An unset optional means not built yet, which keeps a registry with no templates distinct from
// one that was never loaded.
std::optional<std::map<std::string, ItemTemplate>>& Cache() {
  static std::optional<std::map<std::string, ItemTemplate>> cache;
  return cache;
}

// The search resumes after the inserted value, so a value that contains its own placeholder cannot
// loop forever. The placeholder must not be empty.
void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

}  // namespace

std::map<std::string, ItemTemplate> ItemTemplate::Parse(const nlohmann::json& document) {
  if (!document.is_object()) throw ItemTemplateError("item templates must be an object of names");
  std::map<std::string, ItemTemplate> templates;
  for (const auto& [name, fields] : document.items()) {
    if (!fields.is_object()) throw ItemTemplateError("item template " + name + " must be an object");
    try {
      ItemTemplate item;
      item.name = name;
      // value() falls back to the default only when the key is absent; a key of the wrong type
      // throws, and the handler below adds the item's name to the message.
      item.category = fields.value("category", std::string());
      item.maxStack = JsonNumberOr(fields, "maxStack", 0);
      item.destroyable = fields.value("destroyable", false);
      item.toolTip = fields.value("toolTip", std::string());
      item.image = fields.value("image", std::string());
      item.usageDestroy = fields.value("usageDestroy", false);
      item.usageHealth = JsonNumberOr(fields, "usageHealth", 0);
      item.equipHealthBonus = JsonNumberOr(fields, "equipHealthBonus", 0);
      item.equipDamageBonus = JsonNumberOr(fields, "equipDamageBonus", 0);
      item.equipDefenseBonus = JsonNumberOr(fields, "equipDefenseBonus", 0);
      item.modelTemplate = fields.value("modelTemplate", std::string());
      item.spawnOnUse = fields.value("spawnOnUse", std::string());
      templates.emplace(name, std::move(item));
    } catch (const nlohmann::json::exception& e) {
      throw ItemTemplateError("item template " + name + ": " + e.what());
    }
  }
  return templates;
}

std::map<std::string, ItemTemplate> ItemTemplate::ParseText(const std::string& text) {
  // A JSON object may repeat a key, and a plain parse keeps only the last: two templates of one
  // name would silently become one. Count the names at the top level instead.
  std::map<std::string, int> seen;
  std::string duplicate;
  // Depth 1 is the inside of the top-level object. In {"Wood": {"maxStack": 64}} the key "Wood"
  // arrives at depth 1 and is counted, while "maxStack" arrives at depth 2 and is not, so field
  // names may recur between items.
  int depth = 0;
  auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start || event == Event::array_start) ++depth;
    if (event == Event::object_end || event == Event::array_end) --depth;
    if (event == Event::key && depth == 1 && ++seen[parsed.get<std::string>()] == 2) duplicate = parsed.get<std::string>();
    // True keeps the parsed value; false would drop it from the document.
    return true;
  };
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text, callback);
  } catch (const nlohmann::json::exception& e) {
    throw ItemTemplateError(std::string("bad item templates: ") + e.what());
  }
  if (!duplicate.empty()) throw ItemTemplateError("two item templates named \"" + duplicate + "\"");
  return Parse(document);
}

const std::map<std::string, ItemTemplate>& ItemTemplate::dict() {
  auto& cache = Cache();
  if (!cache) {
    auto path = AssetsDir() / "items.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ItemTemplateError("cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
      // The cache is assigned only once parsing has succeeded, so after a throw it is still unset
      // and the next call reads the file again.
      cache = ParseText(text.str());
    } catch (const ItemTemplateError& e) {
      throw ItemTemplateError(path.string() + ": " + e.what());
    }
  }
  return *cache;
}

// If Parse throws, the old registry stays. On success, references taken earlier from dict() or
// TemplateOf no longer hold. The document is already parsed, so repeated names cannot be noticed
// here.
void ItemTemplate::LoadForTesting(const nlohmann::json& document) { Cache() = Parse(document); }

// The amount is stored as given, without comparing it to maxStack.
Item MakeItem(const ItemTemplate& itemTemplate, int32_t amount) {
  return Item{itemTemplate.name, true, amount};
}

// Returns a reference into the registry, not a copy. Only the name is consulted, so a slot with
// valid false but an old name still finds its template.
const ItemTemplate& TemplateOf(const Item& item) {
  const auto& templates = ItemTemplate::dict();
  auto it = templates.find(item.name);
  if (it == templates.end()) throw ItemTemplateError("no item template named \"" + item.name + "\"");
  return it->second;
}

bool TemplateExists(const Item& item) {
  // An empty name is answered without loading the registry.
  if (item.name.empty()) return false;
  return ItemTemplate::dict().count(item.name) != 0;
}

std::string Tooltip(const Item& item) {
  const ItemTemplate& t = TemplateOf(item);
  // Works on a copy, so the registry keeps its placeholders. With the tooltip "{NAME} x{AMOUNT}",
  // 12 units of Wood give "Wood x12".
  std::string text = t.toolTip;
  ReplaceAll(text, "{NAME}", item.name);
  ReplaceAll(text, "{CATEGORY}", t.category);
  ReplaceAll(text, "{EQUIPDAMAGEBONUS}", std::to_string(t.equipDamageBonus));
  ReplaceAll(text, "{EQUIPDEFENSEBONUS}", std::to_string(t.equipDefenseBonus));
  ReplaceAll(text, "{EQUIPHEALTHBONUS}", std::to_string(t.equipHealthBonus));
  ReplaceAll(text, "{USAGEHEALTH}", std::to_string(t.usageHealth));
  ReplaceAll(text, "{DESTROYABLE}", t.destroyable ? "Yes" : "No");
  ReplaceAll(text, "{AMOUNT}", std::to_string(item.amount));
  return text;
}

}  // namespace vox
