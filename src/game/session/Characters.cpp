#include "game/session/Characters.h"

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "game/data/ItemTemplate.h"
#include "game/entities/Player.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/CharacterLimits.h"

namespace vox {

namespace {

GameObject* InstantiatePlayer(Scene& scene, const std::string& name) {
  const TemplateRegistry::Entry* entry = scene.templates != nullptr ? scene.templates->Find("Player") : nullptr;
  if (entry == nullptr) return nullptr;
  GameObject* object = scene.templates->Instantiate(scene, entry->assetId);
  object->name = name;
  return object;
}

// The scene's tuning says what play can make; a scene without tuning (a tool) keeps the defaults.
CharacterLimits LimitsOf(const Scene& scene) {
  return scene.tuning != nullptr ? CharacterLimits::FromTuning(*scene.tuning) : CharacterLimits{};
}

Item ItemOrEmpty(const std::string& templateName) {
  auto it = ItemTemplate::dict().find(templateName);
  if (templateName.empty() || it == ItemTemplate::dict().end()) return Item{};
  return MakeItem(it->second, 1);
}

}  // namespace

CharacterRecord RecordOf(const Player& player) {
  CharacterRecord record;
  record.position = player.Object().transform.position;
  record.health = player.health();
  record.toolbarSelection = player.toolbarSelection();
  record.inventory = player.inventory().Items();
  record.equipment = player.equipment().Items();
  record.craftingItems = player.craftingItems().Items();
  return record;
}

Characters::Characters(Database& database)
    : database_(database),
      writer_([&database](const std::string& name, std::string_view bytes) { database.WriteCharacterFile(name, bytes); }) {}

bool Characters::Exists(const std::string& name) const {
  return writer_.IsPending(name) || database_.CharacterExists(name);
}

bool Characters::Create(Scene& scene, const std::string& name, glm::vec3 startPosition) {
  GameObject* object = InstantiatePlayer(scene, name);
  if (object == nullptr) {
    spdlog::warn("couldnt create character:{}", name);
    return false;
  }
  // The object exists only to write the file: it goes on every way out, a throw's included (item
  // templates that cannot be read), so a refused login leaves no half-made player in the scene.
  struct Discard {
    Scene& scene;
    GameObject& object;
    ~Discard() { scene.Destroy(object); }
  } discard{scene, *object};
  Player& player = *object->GetComponent<Player>();
  object->transform.position = startPosition;
  spdlog::warn("TODO verify that startpos is not inside a block or prevent from building one there");
  for (int32_t i = 0; i < player.inventorySize; ++i) {
    player.inventory().Add(i < static_cast<int32_t>(player.defaultItems.size()) ? ItemOrEmpty(player.defaultItems[i]) : Item{});
  }
  for (const std::string& slotType : player.equipmentTypes) {
    Item chosen;
    for (const std::string& candidate : player.defaultEquipment) {
      Item item = ItemOrEmpty(candidate);
      if (item.valid && player.CanEquip(slotType, item)) {
        chosen = item;
        break;
      }
    }
    player.equipment().Add(chosen);
  }
  for (int32_t i = 0; i < player.craftingSize; ++i) player.craftingItems().Add(Item{});
  player.SetHealth(player.healthMax());
  return Save(player).has_value();
}

GameObject* Characters::Load(Scene& scene, const std::string& name) {
  std::string path;
  std::optional<CharacterRecord> record;
  try {
    path = database_.CharacterPath(name).string();
    if (std::optional<std::string> pending = writer_.Pending(name)) {
      spdlog::info("{}", path);  // as the database's load logs it
      record = CharacterFile::Read(*pending);
    } else {
      record = database_.LoadCharacter(name);  // logs the path
    }
    // A file with a value no play can make is treated as one that does not parse.
    if (record) LimitsOf(scene).Check(*record);
  } catch (const std::exception& error) {
    spdlog::error("character file {} cannot be read, left as it is: {}", LogText(path.empty() ? name : path),
                  LogText(error.what()));
    return nullptr;
  }
  if (!record) return nullptr;  // "couldnt load character data:" logged by the database
  GameObject* object = InstantiatePlayer(scene, name);
  if (object == nullptr) {
    spdlog::warn("couldnt load character data:{}", path);
    return nullptr;
  }
  Player& player = *object->GetComponent<Player>();
  object->transform.position = record->position;
  spdlog::warn("TODO verify that position is not inside a block");
  player.SetHealth(record->health);  // equipment still empty: capped by the health without it
  player.SetToolbarSelection(record->toolbarSelection);
  auto fill = [](SyncListItem& list, const std::vector<Item>& items) {
    for (const Item& item : items) list.Add(item.valid && TemplateExists(item) ? item : Item{});
  };
  fill(player.inventory(), record->inventory);
  fill(player.equipment(), record->equipment);
  fill(player.craftingItems(), record->craftingItems);
  player.ClearAllDirtyBits();  // a fresh object: its state travels whole in the spawn
  return object;
}

std::optional<uint64_t> Characters::Save(const Player& player) {
  const std::string name = player.Object().name.str();
  try {
    database_.CharacterPath(name);  // a refused name never reaches the writer
    return writer_.Write(name, CharacterFile::Write(RecordOf(player)));
  } catch (const std::exception& error) {
    spdlog::error("character {} could not be saved: {}", LogText(name), LogText(error.what()));
    return std::nullopt;
  }
}

std::vector<CharacterWriter::Outcome> Characters::TakeFinished() {
  std::vector<CharacterWriter::Outcome> outcomes = writer_.TakeOutcomes();
  for (const CharacterWriter::Outcome& outcome : outcomes) {
    if (!outcome.written) {
      spdlog::error("character {} could not be saved: {}", LogText(outcome.name), LogText(outcome.error));
    }
  }
  return outcomes;
}

}  // namespace vox
