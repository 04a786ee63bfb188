// What players wear and hold, seen by a client with a graphics device over the real network: the
// figure's locations, the equipment models following the replicated list slot by slot, the hand
// following the toolbar every frame; the death notice and the damage number; and the model file's
// refusals.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TemplateRegistry.h"
#include "engine/model/LocalPose.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/TextRenderer.h"
#include "game/data/ItemTemplate.h"
#include "game/entities/EquipmentLocation.h"
#include "game/models/ModelLibrary.h"
#include "game/session/GameTemplates.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

// Walks the object tree depth first, adding an object's own locations before those of its
// children. It only appends to the vector, so the caller must pass an empty one to get the
// locations of a single object.
void CollectLocations(GameObject& object, std::vector<EquipmentLocation*>& found) {
  for (EquipmentLocation* location : object.GetComponents<EquipmentLocation>()) found.push_back(location);
  for (GameObject* child : object.Children()) CollectLocations(*child, found);
}

std::vector<EquipmentLocation*> Locations(GameObject& player) {
  std::vector<EquipmentLocation*> found;
  CollectLocations(player, found);
  return found;
}

// The names of the live models at the player's locations of one category.
std::vector<std::string> ModelsAt(GameObject& player, const std::string& category) {
  std::vector<std::string> names;
  for (EquipmentLocation* location : Locations(player)) {
    if (location->acceptedCategory != category) continue;
    for (GameObject* child : location->Object().Children()) {
      // A model that has been replaced can still hang under its location until the frame's
      // deferred destruction runs, so children already marked destroyed are not counted.
      if (!child->IsDestroyed()) names.emplace_back(child->name.view());
    }
  }
  return names;
}

// Takes the first child of the first feet location that has one, and returns nullptr when no feet
// location holds a model.
GameObject* ModelsAtFeet(GameObject& player) {
  for (EquipmentLocation* location : Locations(player)) {
    if (location->acceptedCategory == "EquipmentFeet" && !location->Object().Children().empty()) {
      return location->Object().Children().front();
    }
  }
  return nullptr;
}

TEST(PlayerModels, TheFigureHasAPlaceForEverySlotAndTheHandAndOnlyAWindowBuildsIt) {
  Scene scene;
  scene.templates = &GameTemplates();
  // Must be set before Instantiate: the figure is built while the template is instantiated, and
  // only in a scene with a graphics device.
  scene.graphicsDevice = true;
  GameObject* player = scene.templates->Instantiate(scene, scene.templates->Find("Player")->assetId);
  ASSERT_NE(player, nullptr);
  std::set<std::string> categories;
  // The set folds locations that share a category into one entry, so the checks below ask whether
  // a category has a place at all, not how many.
  for (EquipmentLocation* location : Locations(*player)) categories.insert(location->acceptedCategory);
  for (const std::string& type : player->GetComponent<Player>()->equipmentTypes) {
    EXPECT_TRUE(categories.count(type)) << type;
  }
  EXPECT_TRUE(categories.count("Hand"));

  // A drop shows the cube of its item.
  GameObject* drop = scene.templates->Instantiate(scene, scene.templates->Find("ItemDropStone")->assetId);
  ASSERT_NE(drop, nullptr);
  const ModelRenderer* cube = drop->GetComponent<ModelRenderer>();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->model->boxes.size(), 1u);
  EXPECT_EQ(cube->materials.at(0).mainTexture, "voxels/VoxelStone.png");

  // This scene leaves graphicsDevice at its default, and the same template then yields a player
  // without a single location.
  Scene headless;
  headless.templates = &GameTemplates();
  GameObject* server = headless.templates->Instantiate(headless, headless.templates->Find("Player")->assetId);
  EXPECT_TRUE(Locations(*server).empty()) << "a process without a window builds no figure";
  scene.Clear();
  headless.Clear();
}

// Items with an empty modelTemplate are skipped as having no model. The counter keeps the test
// from passing for nothing: if no item named a model, the loop would check nothing, and the floor
// of 10 would fail.
TEST(PlayerModels, EveryModelThatAnItemNamesIsATemplate) {
  int named = 0;
  for (const auto& [name, item] : ItemTemplate::dict()) {
    if (item.modelTemplate.empty()) continue;
    ++named;
    EXPECT_NE(GameTemplates().Find(item.modelTemplate), nullptr) << name << " names " << item.modelTemplate;
  }
  EXPECT_GE(named, 10);
}

// Parses one faulty document per row. Each must throw a TemplateError whose message names both the
// model and the fault, so that a bad entry can be found in a large file.
TEST(PlayerModels, TheModelFileRefusesWhatItCannotDraw) {
  struct Row {
    const char* document;
    const char* fault;  // part of the message
  };
  // Material indices count from 0: with the single material "a.png" the valid index is 0, so a box
  // asking for 1 is refused as "material 1 of 1". A size with one zero side is refused as well.
  const Row rows[] = {
      {R"({"M": {"boxes": [{"size": [1, 1, 1]}]}})", "no material"},
      {R"({"M": {"materials": ["a.png"], "boxes": [{"material": 1}]}})", "material 1 of 1"},
      {R"({"M": {"materials": ["a.png"], "boxes": [{"size": [1, 0, 1]}]}})", "no size"},
      {R"({"M": {"position": [1, 2]}})", "\"position\" is not three numbers"},
      {R"({"M": {"parts": [{"rotation": [0, "x", 0]}]}})", "\"rotation\" is not three finite numbers"},
      {R"({"M": {"nameTag": {"color": [1, 1]}}})", "\"color\" is not four numbers"},
      {R"({"M": 3})", "is not an object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.document);
    try {
      ModelLibrary::Parse(nlohmann::json::parse(row.document));
      // Reached only when Parse returns normally. An exception of another type is not caught below
      // and fails the test through the framework.
      ADD_FAILURE() << "accepted";
    } catch (const TemplateError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("model \"M\""), std::string::npos) << message;
      EXPECT_NE(message.find(row.fault), std::string::npos) << message;
    }
  }
}

// Adds a graphics device to the fixture's clients, so that their copies of players get figures,
// models and popups.
class PlayerModelsOnline : public SessionFixture {
 protected:
  // A client with a window's scene, logged in as `name`, and its copy of its own player.
  GameObject* JoinWithWindow(const std::string& name) {
    Peer& peer = Client(name);
    // No frame has run since the client was started, so the flag is in place before the player's
    // copy arrives and is built.
    peer.scene->graphicsDevice = true;
    client_ = &peer;
    // Waits for both sides, the client's copy and the server's player, because the tests change
    // one and look at the other. Gives nullptr when either is still absent at the time limit.
    if (!PumpUntil([&] { return peer.Local() != nullptr && PlayerObject(name) != nullptr; })) return nullptr;
    PumpFor(3);
    return peer.Local();
  }
  // Points into the fixture's deque, whose elements stay put as clients join. It is null until
  // JoinWithWindow has run.
  Peer* client_ = nullptr;
};

TEST_F(PlayerModelsOnline, AnEquipmentChangeReplacesTheModelOfItsSlotOnlyAndTheHandFollowsTheToolbar) {
  GameObject* local = JoinWithWindow("Ann");
  ASSERT_NE(local, nullptr);
  Player& server = *PlayerObject("Ann");
  // The character's default equipment: a tunic and boots.
  EXPECT_EQ(ModelsAt(*local, "EquipmentChest"), std::vector<std::string>{"Model Leather Tunic"});
  EXPECT_EQ(ModelsAt(*local, "EquipmentFeet"), std::vector<std::string>{"Model Leather Boots"});
  EXPECT_TRUE(ModelsAt(*local, "EquipmentHead").empty());
  // Remembers the chest model by address, because a model made anew would carry the same name and
  // a comparison of names would not notice it.
  const std::vector<GameObject*> chestBefore = [&] {
    std::vector<GameObject*> models;
    for (EquipmentLocation* location : Locations(*local)) {
      if (location->acceptedCategory == "EquipmentChest") models.push_back(location->Object().Children().front());
    }
    return models;
  }();

  server.equipment().Set(1, Item{"Stone Helmet", true, 1});
  ASSERT_TRUE(PumpUntil([&] { return ModelsAt(*local, "EquipmentHead") == std::vector<std::string>{"Model Stone Helmet"}; }));
  // Waiting for a list of exactly one name covers both halves of the swap: the new model is there
  // and the helmet's is gone.
  server.equipment().Set(1, Item{"Leather Cap", true, 1});
  ASSERT_TRUE(PumpUntil([&] { return ModelsAt(*local, "EquipmentHead") == std::vector<std::string>{"Model Leather Cap"}; }));
  for (EquipmentLocation* location : Locations(*local)) {
    if (location->acceptedCategory == "EquipmentChest") {
      EXPECT_EQ(location->Object().Children().front(), chestBefore.front()) << "the chest model was made anew";
    }
  }
  // The item keeps its name but is not valid and has amount 0; the location must empty all the
  // same, so the name alone does not keep a model.
  server.equipment().Set(1, Item{"Leather Cap", false, 0});
  ASSERT_TRUE(PumpUntil([&] { return ModelsAt(*local, "EquipmentHead").empty(); }));

  // The worn model follows its wearer.
  const GameObject& feet = *ModelsAtFeet(*local);
  const glm::vec3 before = WorldPlacementOf(feet).position;
  // Moves only the client's copy, and no frame runs between the two readings, so the placement has
  // to come from the parents' transforms at the time of the call.
  local->transform.position += glm::vec3(3.0f, 0.0f, 0.0f);
  const glm::vec3 after = WorldPlacementOf(feet).position;
  EXPECT_NEAR(after.x - before.x, 3.0f, 1e-4f);

  // The hand shows the selected toolbar item, one model however many frames pass; an empty
  // toolbar slot leaves it empty.
  Player& copy = *local->GetComponent<Player>();
  server.DoToolbarSelect(4);
  ASSERT_TRUE(PumpUntil([&] { return copy.toolbarSelection() == 4; }));
  // Five further frames give a hand that adds a model every frame the chance to pile them up; the
  // comparison with a one-element list below would then fail.
  PumpFor(5);
  // The expected model is derived from the inventory slot behind toolbar slot 4, so the check does
  // not depend on which item a new character has there.
  const std::string selected = copy.inventory()[static_cast<size_t>(copy.ToolbarToInventory(4))].name;
  EXPECT_EQ(ModelsAt(*local, "Hand"), std::vector<std::string>{TemplateOf(Item{selected, true, 1}).modelTemplate});
  server.DoToolbarSelect(7);
  ASSERT_TRUE(PumpUntil([&] { return copy.toolbarSelection() == 7; }));
  PumpFor(2);
  EXPECT_TRUE(ModelsAt(*local, "Hand").empty()) << "toolbar slot 7 of a new character is empty";
}

TEST_F(PlayerModelsOnline, TheOwnerHearsOfEachDeathOnceAndObserversSeeTheDamageNumber) {
  GameObject* local = JoinWithWindow("Bea");
  ASSERT_NE(local, nullptr);
  Player& server = *PlayerObject("Bea");

  server.SetHealth(0);
  ASSERT_TRUE(PumpUntil([&] { return log_.Count("You Died.") == 1; }));
  server.SetHealth(0);  // no change: no second death
  // The absence of a message cannot be waited for, so twenty frames pass to let a wrong second
  // notice arrive before the count is checked.
  PumpFor(20);
  EXPECT_EQ(log_.Count("You Died."), 1u);
  // Health has to leave 0 first; otherwise setting it to 0 would again be no change and give no
  // notice.
  server.Revive(1.0f);
  server.SetHealth(0);
  ASSERT_TRUE(PumpUntil([&] { return log_.Count("You Died.") == 2; }));

  server.Revive(1.0f);
  // Defense is subtracted from the damage, but a hit takes at least 1: against 6 damage, a defense
  // of 2 leaves 4, and a defense of 6 or more leaves 1.
  const int32_t expected = std::max(6 - server.defense(), 1);
  server.DealDamageAt(server, 6, 0.5f);
  // Gives the text of the first popup found, or an empty string when there is none, so one lambda
  // serves to wait for both its arrival and its end.
  auto popupText = [&]() -> std::string {
    for (TextRenderer* text : client_->scene->FindObjectsOfType<TextRenderer>()) {
      if (text->Object().name == "DamagePopup") return text->text;
    }
    return {};
  };
  ASSERT_TRUE(PumpUntil([&] { return !popupText().empty(); }));
  EXPECT_EQ(popupText(), std::to_string(expected));
  // It fades and goes by itself.
  EXPECT_TRUE(PumpUntil([&] { return popupText().empty(); }));
}

}  // namespace
}  // namespace vox
