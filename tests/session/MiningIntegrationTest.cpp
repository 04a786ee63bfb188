// Mining over the real network: a client aims at the voxel under its feet, holds the primary
// button until the voxel breaks, steps into the hole onto the drop, and finds the item in its
// inventory; the server records the hole in the world's changes.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "game/entities/ItemDrop.h"
#include "game/world/Voxel.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

class MiningTest : public SessionFixture {
 protected:
  // Runs frames until the condition holds, up to `frames` frames of 10 ms (game time, not a
  // real-time deadline: the hit rate limit is counted on the server's clock).
  bool RunUntil(const std::function<bool()>& condition, int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      if (condition()) return true;
    }
    return false;
  }
  static int32_t Amount(const Player& player, const std::string& item) { return player.InventoryCountAmount(item); }
};

TEST_F(MiningTest, AMinedVoxelEndsUpInTheInventoryAndAsAHoleInTheWorld) {
  Peer& client = Client("miner");
  ASSERT_TRUE(PumpUntil([&] { return client.session->ClientObjects().LocalPlayer() != nullptr; }));
  auto* local = client.session->ClientObjects().LocalPlayer()->Object().GetComponent<Player>();
  Player* onServer = PlayerObject("miner");
  ASSERT_NE(onServer, nullptr);

  // It stands on the surface: the voxel under its feet reaches the client with its chunk.
  const glm::vec3 feet = local->Object().transform.position;
  const CellKey below{static_cast<int32_t>(std::lround(feet.x)), static_cast<int32_t>(std::lround(feet.y - 0.5f)),
                      static_cast<int32_t>(std::lround(feet.z))};
  WorldRegistry& seen = WorldRegistry::Of(*client.scene);
  ASSERT_TRUE(RunUntil([&] { return seen.VoxelAt(below) != nullptr; }, 300));
  const std::string tag = seen.VoxelAt(below)->Object().GetTag();
  const std::string item = tag.substr(5);  // "VoxelStone" -> "Stone"
  const int32_t before = Amount(*local, item);

  local->pitch = -89.9f;  // straight down
  Input::Of(*client.scene).SetButton("MouseL", true);
  ASSERT_TRUE(RunUntil([&] { return seen.VoxelAt(below) == nullptr; })) << tag;
  Input::Of(*client.scene).SetButton("MouseL", false);
  WorldGenerator* world = server_.session->World();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->terrain.modified.at(below), VoxelKind::Air);

  // Into the hole: the pickup trigger touches the drop lying at its bottom.
  local->Object().transform.position = feet - glm::vec3(0.0f, 1.0f, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return Amount(*local, item) == before + 1; }, 300)) << item;
  EXPECT_EQ(Amount(*onServer, item), before + 1);
  for (GameObject* object : server_.scene->Objects()) EXPECT_EQ(object->GetComponent<ItemDrop>(), nullptr);
}

TEST_F(MiningTest, HitsFasterThanTheIntervalAreDroppedAndOutOfReachIsRefused) {
  Peer& client = Client("tapper");
  ASSERT_TRUE(PumpUntil([&] { return client.session->ClientObjects().LocalPlayer() != nullptr; }));
  Player* player = PlayerObject("tapper");
  const glm::vec3 feet = player->Object().transform.position;
  WorldRegistry& world = WorldRegistry::Of(*server_.scene);
  const CellKey below{static_cast<int32_t>(std::lround(feet.x)), static_cast<int32_t>(std::lround(feet.y - 0.5f)),
                      static_cast<int32_t>(std::lround(feet.z))};
  ASSERT_TRUE(RunUntil([&] { return world.VoxelAt(below) != nullptr; }, 300));
  Voxel* voxel = world.VoxelAt(below);
  const int32_t full = voxel->health();
  // 60 requests over one second of server time: at most four are accepted (one per 0.25 s).
  server_.scene->clock.time = 0.0;
  player->playerSync.clickActionLastTime = 0.0f;
  for (int i = 0; i < 60; ++i) {
    player->DoHitVoxel(voxel->NetId());
    server_.scene->clock.time += 1.0 / 60.0;
    if (voxel->Object().IsDestroyed()) break;
  }
  EXPECT_GE(voxel->health(), full - 4);
  EXPECT_LE(voxel->health(), full - 3);
  // Reach is counted from the player's position: a voxel 3.2 units away is out of it.
  const int32_t now = voxel->health();
  player->Object().transform.position = glm::vec3(feet.x + 3.2f, feet.y - 0.5f, feet.z);
  server_.scene->clock.time += 1.0;
  player->DoHitVoxel(voxel->NetId());
  EXPECT_EQ(voxel->health(), now);
  // Dead players hit nothing.
  player->Object().transform.position = feet;
  player->SetHealth(0);
  server_.scene->clock.time += 1.0;
  player->DoHitVoxel(voxel->NetId());
  EXPECT_EQ(voxel->health(), now);
}

TEST_F(MiningTest, PlacingChecksTheCellAndTheItemBeforeAnythingIsUsed) {
  Peer& client = Client("builder");
  ASSERT_TRUE(PumpUntil([&] { return client.session->ClientObjects().LocalPlayer() != nullptr; }));
  Player* player = PlayerObject("builder");
  RunUntil([] { return false; }, 20);  // the chunk under the player is shown
  const glm::vec3 feet = player->Object().transform.position;
  const int32_t x = static_cast<int32_t>(std::lround(feet.x));
  const int32_t ground = static_cast<int32_t>(std::lround(feet.y - 0.5f));
  const int32_t z = static_cast<int32_t>(std::lround(feet.z));
  const int32_t stone = player->GetInventoryIndexByName("Stone");
  const int32_t potion = player->GetInventoryIndexByName("Health Potion");
  ASSERT_GE(stone, 0);
  ASSERT_GE(potion, 0);
  WorldGenerator* world = server_.session->World();
  WorldRegistry& cells = WorldRegistry::Of(*server_.scene);
  auto cell = [](int32_t cx, int32_t cy, int32_t cz) {
    return glm::vec3(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
  };
  struct Row {
    const char* what;
    glm::vec3 position;
    int32_t slot;
  };
  const Row refused[] = {
      {"inside the player's own body", cell(x, ground + 1, z), stone},
      {"an item that places nothing", cell(x + 1, ground + 1, z), potion},
      {"out of reach", cell(x + 4, ground + 1, z), stone},
      {"no such slot", cell(x + 1, ground + 1, z), 999},
      {"a negative slot", cell(x + 1, ground + 1, z), -1},
  };
  for (const Row& row : refused) {
    player->DoPlaceVoxel(row.position, row.slot);
    EXPECT_EQ(player->InventoryCountAmount("Stone"), 1) << row.what;
    EXPECT_EQ(world->Changes().Count(), 0u) << row.what;
  }
  // Above the top of the world: refused before the stone is used (it would vanish at once).
  world->terrain.settings.top = ground + 1;
  player->DoPlaceVoxel(cell(x + 1, ground + 2, z), stone);
  EXPECT_EQ(player->InventoryCountAmount("Stone"), 1);
  world->terrain.settings.top = 48;
  // The free cell on the next column: placed (the position rounded to it), recorded, and the
  // last unit leaves an empty slot.
  const int32_t free = world->terrain.SampleAt(x + 1, z, 19, 48) + 1;
  player->DoPlaceVoxel(cell(x + 1, free, z) + glm::vec3(0.3f, -0.2f, 0.1f), stone);
  ASSERT_NE(cells.VoxelAt(CellKey{x + 1, free, z}), nullptr);
  EXPECT_EQ(cells.VoxelAt(CellKey{x + 1, free, z})->Object().GetTag(), "VoxelStone");
  EXPECT_EQ(world->terrain.modified.at(CellKey{x + 1, free, z}), VoxelKind::Stone);
  EXPECT_FALSE(player->inventory()[static_cast<size_t>(stone)].valid);
}

}  // namespace
}  // namespace vox
