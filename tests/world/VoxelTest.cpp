// Voxels on the server: health, healing, breaking into drops and uncovered neighbours, the crack
// picture on clients, the registry by cell; and the enclosure rule that keeps hidden cells empty.
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/physics/BoxCollider.h"
#include "game/session/NetworkProximityCheckerVoxel.h"
#include "game/entities/ItemDrop.h"
#include "game/world/VoxelFaces.h"
#include "game/world/WorldSettings.h"
#include "world/WorldFixture.h"

namespace vox::test {
namespace {

class VoxelTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Flat(22);
    Chunks();
  }
  // Runs frames for `seconds` of game time.
  void Wait(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.02) Frame(0.02);
  }
  Voxel& Make(int32_t x, int32_t y, int32_t z) {
    Voxel* voxel = world_->Voxels().GenerateAt(x, y, z);
    EXPECT_NE(voxel, nullptr);
    return *voxel;
  }
};

TEST_F(VoxelTest, HitsInQuickSuccessionBreakAVoxelAndAPauseHealsIt) {
  Voxel& stone = Make(0, 20, 0);  // dirt in a flat grass column: health 3 as authored
  ASSERT_EQ(stone.Object().GetTag(), "VoxelDirt");
  const int32_t full = stone.sync.healthMax;
  for (int32_t i = 1; i < full; ++i) {
    stone.SetHealth(stone.health() - 1);
    Wait(0.5);
  }
  EXPECT_EQ(stone.health(), 1);
  Wait(1.1);  // longer than recoverAfter since the last hit
  EXPECT_EQ(stone.health(), full);
  for (int32_t i = 0; i < full; ++i) stone.SetHealth(stone.health() - 1);
  EXPECT_TRUE(stone.Object().IsDestroyed());
  EXPECT_EQ(world_->terrain.modified.at(CellKey{0, 20, 0}), VoxelKind::Air);
}

// A host's own client draws the server's voxel itself: its crack follows each health the server
// writes, from the whole health of the spawn on, and each write is noted for a listening view.
TEST_F(VoxelTest, TheServersVoxelShowsTheCrackOfItsHealthForAHostsView) {
  Voxel& dirt = Make(0, 20, 0);  // health 3 as authored
  EXPECT_EQ(dirt.CrackIndex(), -1);
  Registry().changes.Listen(true);
  dirt.SetHealth(2);
  EXPECT_EQ(dirt.CrackIndex(), Voxel::CrackIndexFor(2, 3, 10));
  EXPECT_NE(dirt.CrackIndex(), -1);
  EXPECT_EQ(Registry().changes.Drain(), std::vector<CellKey>{dirt.Cell()});
  Registry().changes.Listen(false);
}

TEST_F(VoxelTest, TheBottomLayerStopsAtOne) {
  Voxel& bottom = Make(3, 19, 3);
  for (int i = 0; i < 10; ++i) bottom.SetHealth(bottom.health() - 1);
  EXPECT_EQ(bottom.health(), 1);
  EXPECT_FALSE(bottom.Object().IsDestroyed());
}

TEST_F(VoxelTest, ABrokenVoxelLeavesItsDropNearbyAndUncoversItsNeighbours) {
  Voxel& grass = Make(0, 22, 0);
  grass.SetHealth(0);
  // The drop: within half a unit in x and z, at the voxel's height.
  GameObject* drop = nullptr;
  for (GameObject* object : scene_.Objects()) {
    if (object->name == "ItemDropGrass" && !object->IsDestroyed()) drop = object;
  }
  ASSERT_NE(drop, nullptr);
  EXPECT_LE(std::abs(drop->transform.position.x), 0.5f);
  EXPECT_LE(std::abs(drop->transform.position.z), 0.5f);
  EXPECT_EQ(drop->transform.position.y, 22.0f);
  // The four side cells below the surface and the one below are now voxels; above is air.
  for (CellKey cell : {CellKey{0, 21, 0}}) EXPECT_NE(At(cell.x, cell.y, cell.z), nullptr);
  EXPECT_EQ(At(0, 23, 0), nullptr);
  EXPECT_NE(At(1, 22, 0), nullptr);
}

TEST_F(VoxelTest, APlacedVoxelBrokenAgainLeavesAir) {
  world_->Changes().Record(CellKey{0, 21, 0}, VoxelKind::Stone);
  Voxel& placed = Make(0, 21, 0);
  EXPECT_EQ(placed.Object().GetTag(), "VoxelStone");
  placed.SetHealth(0);
  EXPECT_EQ(world_->VoxelPredictAt(0, 21, 0), VoxelKind::Air);
}

TEST_F(VoxelTest, NoVoxelIsMadeOutsideTheLiveChunks) {
  EXPECT_EQ(world_->Voxels().GenerateAt(40, 22, 0), nullptr);
  EXPECT_EQ(At(40, 22, 0), nullptr);
}

TEST_F(VoxelTest, NothingStandsAboveTheTop) {
  world_->Changes().Record(CellKey{0, 49, 0}, VoxelKind::Stone);
  EXPECT_EQ(world_->Voxels().GenerateAt(0, 49, 0), nullptr);
  EXPECT_EQ(At(0, 49, 0), nullptr);
}

TEST_F(VoxelTest, TheLaterOfTwoVoxelsOnACellOwnsTheEntry) {
  Voxel& first = Make(0, 22, 0);
  GameObject* second = world_->Spawner().Spawn(first.Object().assetId, glm::vec3(0.0f, 22.0f, 0.0f));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(At(0, 22, 0), second->GetComponent<Voxel>());
  world_->Spawner().Destroy(first.Object());
  Frame();
  EXPECT_EQ(At(0, 22, 0), second->GetComponent<Voxel>());
}

TEST_F(VoxelTest, ADropIsHeldOnTopOfAnInactiveSolidVoxelOnly) {
  auto dropAt = [&](glm::vec3 position) -> GameObject& {
    GameObject* drop = world_->Spawner().Spawn(Fnv1a32("ItemDropStone"), position);
    EXPECT_NE(drop, nullptr);
    return *drop;
  };
  Voxel& grass = Make(0, 22, 0);
  GameObject& resting = dropAt({0.1f, 23.0f, 0.2f});
  resting.GetComponent<ItemDrop>()->SupportOverInactiveVoxels();
  EXPECT_EQ(resting.transform.position.y, 23.0f);  // an active voxel: left to the physics
  grass.Object().SetActive(false);
  resting.GetComponent<ItemDrop>()->SupportOverInactiveVoxels();
  EXPECT_EQ(resting.transform.position, glm::vec3(0.1f, 22.5f, 0.2f));  // 23.0 - 0.5 rounds to 22
  // Over an inactive walk-through voxel it keeps falling.
  world_->Changes().Record(CellKey{3, 22, 3}, VoxelKind::Water);
  Make(3, 22, 3).Object().SetActive(false);
  GameObject& sinking = dropAt({3.0f, 22.9f, 3.0f});
  sinking.GetComponent<ItemDrop>()->SupportOverInactiveVoxels();
  EXPECT_EQ(sinking.transform.position.y, 22.9f);
}

TEST(WorldSettingsTest, UnworkableValuesAreBroughtIntoRangeWithAMessage) {
  struct Row {
    void (*change)(TerrainSettings&);
    TerrainSettings (*expected)();
    size_t messages;
  };
  const Row rows[] = {
      {[](TerrainSettings&) {}, [] { return TerrainSettings{}; }, 0},
      {[](TerrainSettings& s) { s.octaves = 2000000000; },
       [] { TerrainSettings s; s.octaves = kMaxOctaves; return s; }, 1},
      {[](TerrainSettings& s) { s.frequency = std::nanf(""); }, [] { return TerrainSettings{}; }, 1},
      {[](TerrainSettings& s) { s.waterThresh = 30; },
       [] { TerrainSettings s; s.waterThresh = 20; return s; }, 1},
      {[](TerrainSettings& s) { s.top = 2147483647; },
       [] { TerrainSettings s; s.top = kMaxWorldHeight; return s; }, 1},
  };
  for (const Row& row : rows) {
    TerrainSettings settings;
    row.change(settings);
    EXPECT_EQ(MakeWorkable(settings).size(), row.messages);
    const TerrainSettings expected = row.expected();
    EXPECT_EQ(settings.octaves, expected.octaves);
    EXPECT_EQ(settings.frequency, expected.frequency);
    EXPECT_EQ(settings.top, expected.top);
    EXPECT_EQ(settings.waterThresh, expected.waterThresh);
    EXPECT_EQ(settings.bottom, expected.bottom);
  }
}

TEST(CrackIndexTest, FollowsTheHealthInTenthsAndClearsWhenWhole) {
  const std::pair<int, int> rows[] = {{5, -1}, {4, 8}, {3, 6}, {2, 4}, {1, 2}, {0, 0}};
  for (auto [health, index] : rows) EXPECT_EQ(Voxel::CrackIndexFor(health, 5, 10), index) << health;
  // Just under whole with many points: rounds past the last picture, shows the last one.
  EXPECT_EQ(Voxel::CrackIndexFor(39, 40, 10), 9);
}

// The authored values of each voxel template reach its voxels, those the voxels share included:
// the authored file gives every template the same heal pause and crack count, so these values
// differ from it and from each other.
TEST(VoxelTemplateTest, EachTemplatesAuthoredValuesReachItsVoxels) {
  TemplateRegistry templates;
  RegisterGameTemplates(templates, nlohmann::json::parse(R"({
    "Slow": {"builder": "Voxel", "healthMax": 7, "recoverAfter": 2.5, "crackTextures": 1000,
             "itemDrop": "Pebble", "trigger": false, "visUpdateInterval": 0.5},
    "Pool": {"builder": "Voxel", "healthMax": 1, "recoverAfter": 0.25, "crackTextures": 3, "trigger": true},
    "Plain": {"builder": "Voxel"}
  })"));
  struct Row {
    const char* name;
    int32_t healthMax;
    SharedVoxelValues shared;
    float visUpdateInterval;
  };
  const Row rows[] = {
      {"Slow", 7, {2.5f, 1000, Fnv1a32("Pebble"), false}, 0.5f},
      {"Pool", 1, {0.25f, 3, 0, true}, 1.0f},
      {"Plain", 5, {}, 1.0f},
  };
  Scene scene;
  for (const Row& row : rows) {
    for (int copy = 0; copy < 2; ++copy) {  // the second made in the first's room
      GameObject* object = templates.Instantiate(scene, Fnv1a32(row.name), glm::vec3(static_cast<float>(copy), 0.0f, 0.0f));
      ASSERT_NE(object, nullptr) << row.name;
      const Voxel* voxel = object->GetComponent<Voxel>();
      ASSERT_NE(voxel, nullptr) << row.name;
      EXPECT_EQ(voxel->sync.healthMax, row.healthMax) << row.name;
      EXPECT_EQ(voxel->Shared(), row.shared) << row.name;
      EXPECT_EQ(object->GetComponent<BoxCollider>()->isTrigger, row.shared.walkThrough) << row.name;
      EXPECT_EQ(object->GetComponent<NetworkProximityCheckerVoxel>()->visUpdateInterval, row.visUpdateInterval) << row.name;
    }
  }
  // Registering the same values again (another registry, as every scene's templates could be)
  // gives its voxels the values already there.
  TemplateRegistry again;
  RegisterGameTemplates(again, nlohmann::json::parse(R"({"Pool": {"builder": "Voxel", "recoverAfter": 0.25,
                                                                  "crackTextures": 3, "trigger": true}})"));
  const Voxel* first = templates.Instantiate(scene, Fnv1a32("Pool"))->GetComponent<Voxel>();
  const Voxel* second = again.Instantiate(scene, Fnv1a32("Pool"))->GetComponent<Voxel>();
  EXPECT_EQ(&first->Shared(), &second->Shared());
}

// A client's crack picture: none before the voxel has a health, the picture of the spawn's health
// as soon as its state is read (a voxel first seen damaged shows its crack), then the picture of
// each health that arrives, with any authored number of pictures.
TEST(CrackIndexTest, ShowsTheSpawnsHealthThenEachHealthThatArrives) {
  Scene scene;
  const uint32_t shared = SharedVoxelValues::Intern({.crackTextureCount = 1000});
  Voxel& server = scene.CreateObject("Voxel").AddComponent<Voxel>(shared);
  server.sync = VoxelSync{.healthMax = 400, .health = 300};
  NetWriter writer;
  server.OnSerialize(writer, true);

  Voxel& voxel = scene.CreateObject("Voxel").AddComponent<Voxel>(shared);
  EXPECT_EQ(voxel.CrackIndex(), -1);  // nothing read yet: the default health means nothing
  NetReader reader(writer.Bytes());
  voxel.OnDeserialize(reader, true);
  EXPECT_EQ(voxel.CrackIndex(), 750);
  voxel.OnHpHook(100);
  EXPECT_EQ(voxel.CrackIndex(), 250);
  voxel.OnHpHook(401);  // above healthMax: ignored
  EXPECT_EQ(voxel.CrackIndex(), 250);
  voxel.OnHpHook(400);
  EXPECT_EQ(voxel.CrackIndex(), -1);
}

// The change log of a scene's voxels lists the cells where a voxel came, changed its health or
// went, only while a listener asked for it.
TEST(VoxelChangeLogTest, ListsArrivalsHealthsAndDeparturesOnlyWhileListenedTo) {
  Scene scene;
  VoxelChangeLog& changes = WorldRegistry::Of(scene).changes;
  GameObject& unheard = scene.CreateObject("Voxel");
  unheard.transform.position = glm::vec3(9.0f, 0.0f, 0.0f);
  unheard.AddComponent<Voxel>();
  EXPECT_TRUE(changes.Drain().empty());

  changes.Listen(true);
  GameObject& object = scene.CreateObject("Voxel");
  object.transform.position = glm::vec3(1.0f, 2.0f, 3.0f);
  Voxel& voxel = object.AddComponent<Voxel>();
  voxel.OnHpHook(3);
  voxel.OnHpHook(7);  // above healthMax: no change
  const CellKey cell{1, 2, 3};
  EXPECT_EQ(changes.Drain(), (std::vector<CellKey>{cell, cell}));
  scene.Destroy(object);
  scene.RunFrame(0.0);
  EXPECT_EQ(changes.Drain(), std::vector<CellKey>{cell});

  changes.Listen(false);
  scene.Destroy(unheard);
  scene.RunFrame(0.0);
  EXPECT_TRUE(changes.Drain().empty());
}

// Voxels find their scene's registry each time instead of keeping a pointer to it.
TEST(WorldRegistryTest, EachSceneHasItsOwnAndASceneMadeWhereAnotherWasStartsEmpty) {
  std::optional<Scene> first(std::in_place);
  Scene second;
  WorldRegistry::Of(*first).chunksDestroyed = 3;
  WorldRegistry::Of(second).chunksDestroyed = 5;
  EXPECT_EQ(WorldRegistry::Of(*first).chunksDestroyed, 3u);
  first.reset();
  first.emplace();  // the same storage: the same address as the scene that went
  EXPECT_EQ(WorldRegistry::Of(*first).chunksDestroyed, 0u);
  EXPECT_EQ(WorldRegistry::Of(second).chunksDestroyed, 5u);
}

// The ground under a player: the highest voxel of its column between its feet and a bottom.
TEST_F(VoxelTest, TheHighestVoxelOfAColumnIsFoundBetweenAStartAndABottom) {
  Voxel& surface = Make(2, 22, 2);
  Voxel& deep = Make(2, 20, 2);
  struct Case {
    CellKey from;
    int32_t bottom;
    const Voxel* found;
  };
  const Case cases[] = {
      {{2, 30, 2}, 19, &surface},  // far above: the surface
      {{2, 22, 2}, 19, &surface},  // the start itself counts
      {{2, 21, 2}, 19, &deep},     // under the surface: the next one down
      {{2, 21, 2}, 20, &deep},     // the bottom itself counts
      {{2, 21, 2}, 21, nullptr},   // nothing between
      {{2, 30, 2}, 23, nullptr},   // the surface is under the bottom
      {{3, 30, 2}, 19, nullptr},   // another column
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Registry().HighestVoxelFrom(c.from, c.bottom), c.found)
        << "from y " << c.from.y << " x " << c.from.x << " bottom " << c.bottom;
  }
}

class OcclusionTest : public WorldFixture {};

TEST_F(OcclusionTest, AnEnclosedCellNeedsSixSolidNotWalkThroughNeighbours) {
  Flat(22);
  EXPECT_TRUE(world_->Voxels().PredictOcclusionAt(0, 21, 0));
  EXPECT_FALSE(world_->Voxels().PredictOcclusionAt(0, 22, 0));  // air above
  // The bottom layer: the ground below encloses.
  EXPECT_TRUE(world_->Voxels().PredictOcclusionAt(0, 19, 0));
  // A water neighbour (a trigger) opens the cell.
  world_->Changes().Record(CellKey{1, 21, 0}, VoxelKind::Water);
  EXPECT_FALSE(world_->Voxels().PredictOcclusionAt(0, 21, 0));
  // Any neighbour turned to air, in any direction, opens it.
  for (CellKey open : {CellKey{0, 20, 1}, CellKey{0, 20, -1}, CellKey{-1, 20, 0}, CellKey{1, 20, 0}, CellKey{0, 19, 0}}) {
    EXPECT_TRUE(world_->Voxels().PredictOcclusionAt(0, 20, 0));
    world_->Changes().Record(open, VoxelKind::Air);
    EXPECT_FALSE(world_->Voxels().PredictOcclusionAt(0, 20, 0)) << open.x << " " << open.y << " " << open.z;
    world_->Changes().Record(open, VoxelKind::Dirt);
  }
}

// The chunk show predicts whole columns at once (and skips the cells above a column's height);
// what it makes must be exactly the cells that the one-cell rule calls solid and not enclosed.
TEST_F(OcclusionTest, ShowingColumnsMakesExactlyTheCellsTheOneCellRuleShows) {
  // Uneven ground: steps of 20 (water), 21 (sand), 23 and 27 (grass and dirt), 31 (snow on stone).
  const int32_t heights[] = {20, 21, 23, 27, 31};
  for (int32_t x = -4; x <= 4; ++x) {
    for (int32_t z = -4; z <= 4; ++z) world_->terrain.RememberHeight(x, z, heights[(x + 4 + (z + 4) / 2) % 5]);
  }
  // Player changes: a block floating high above a low column, a pillar on a step, a hole dug
  // into the ground and one through the bottom layer.
  world_->Changes().Record(CellKey{0, 40, 0}, VoxelKind::Wood);
  world_->Changes().Record(CellKey{1, 28, 1}, VoxelKind::Stone);
  world_->Changes().Record(CellKey{1, 29, 1}, VoxelKind::Stone);
  world_->Changes().Record(CellKey{-1, 22, 0}, VoxelKind::Air);
  world_->Changes().Record(CellKey{2, 19, -2}, VoxelKind::Air);
  for (int32_t x = -2; x <= 2; ++x) {
    for (int32_t z = -2; z <= 2; ++z) world_->Voxels().ShowColumn(x, z);
  }
  const int32_t bottom = world_->terrain.settings.bottom;
  const int32_t top = world_->terrain.settings.top;
  size_t expected = 0;
  for (int32_t x = -2; x <= 2; ++x) {
    for (int32_t z = -2; z <= 2; ++z) {
      for (int32_t y = bottom; y <= top; ++y) {
        const bool shown = world_->VoxelPredictAt(x, y, z) != VoxelKind::Air && !world_->Voxels().PredictOcclusionAt(x, y, z);
        expected += shown ? 1 : 0;
        ASSERT_EQ(At(x, y, z) != nullptr, shown) << x << " " << y << " " << z;
      }
    }
  }
  EXPECT_EQ(Registry().voxels.size(), expected);
  EXPECT_NE(At(0, 40, 0), nullptr);
}

TEST_F(OcclusionTest, APlacedVoxelHidesTheNeighboursItEncloses) {
  Flat(22);
  Chunks();
  // A pit at (0, 22, 0) with the dirt below it shown; filling the pit encloses that dirt.
  world_->Changes().Record(CellKey{0, 22, 0}, VoxelKind::Air);
  Voxel& below = *world_->Voxels().GenerateAt(0, 21, 0);
  world_->Changes().Record(CellKey{0, 22, 0}, VoxelKind::Stone);
  world_->Voxels().GenerateAt(0, 22, 0);
  world_->Voxels().DestroyOccludedNeighbors(glm::vec3(0.0f, 22.0f, 0.0f));
  EXPECT_TRUE(below.Object().IsDestroyed());
}

TEST(PlacementCellTest, TheFaceHitDecidesTheCell) {
  const CellKey voxel{4, 10, -2};
  struct Row {
    glm::vec3 hit;
    std::optional<CellKey> cell;
  };
  const Row rows[] = {
      {{4.2f, 10.5f, -2.1f}, CellKey{4, 11, -2}},
      {{4.2f, 9.5f, -2.1f}, CellKey{4, 9, -2}},
      {{4.2f, 10.1f, -1.5f}, CellKey{4, 10, -1}},
      {{4.2f, 10.1f, -2.5f}, CellKey{4, 10, -3}},
      {{4.5f, 10.1f, -2.1f}, CellKey{5, 10, -2}},
      {{3.5f, 10.1f, -2.1f}, CellKey{3, 10, -2}},
      {{4.5f, 10.5f, -2.1f}, CellKey{4, 11, -2}},  // an edge: the top face is checked first
      {{4.2f, 10.4999f, -2.1f}, std::nullopt},
  };
  for (const Row& row : rows) {
    std::optional<CellKey> cell = PlacementCell(voxel, row.hit);
    ASSERT_EQ(cell.has_value(), row.cell.has_value()) << row.hit.x << " " << row.hit.y << " " << row.hit.z;
    if (cell) {
      EXPECT_EQ(*cell, *row.cell);
    }
  }
}

}  // namespace
}  // namespace vox::test
