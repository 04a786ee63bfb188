// Chunks: their position arithmetic, names, and how they show and hide their voxels as players
// come and go.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/Rounding.h"
#include "game/world/Cells.h"
#include "game/world/Chunk.h"
#include "world/WorldFixture.h"

namespace vox::test {
namespace {

TEST(RoundToChunkPositionTest, RoundsHalvesToEvenMultiplesOfTheSize) {
  struct Row {
    glm::vec3 position;
    float x, z;
  };
  const Row rows[] = {
      {{12.5f, 7.0f, 0.0f}, 10.0f, 0.0f},   // 2.5 rounds to 2
      {{17.5f, 0.0f, 0.0f}, 20.0f, 0.0f},   // 3.5 rounds to 4
      {{13.0f, 0.0f, 0.0f}, 15.0f, 0.0f},
      {{-12.5f, 0.0f, -2.5f}, -10.0f, 0.0f},
      {{0.0f, 99.0f, 2.6f}, 0.0f, 5.0f},
  };
  for (const Row& row : rows) {
    glm::vec3 chunk = RoundToChunkPosition(row.position, 5);
    EXPECT_EQ(chunk, glm::vec3(row.x, 0.0f, row.z)) << row.position.x << ", " << row.position.z;
  }
}

// The chunk position rounds the float quotient exactly as RoundToInt does, whichever path it takes:
// quotients near and at halves, on both sides of zero, near 2^22 where the short path ends, far
// out, and not numbers at all.
TEST(RoundToChunkPositionTest, RoundsTheQuotientAsRoundToIntDoes) {
  std::vector<float> xs;
  for (float x = -60.0f; x <= 60.0f; x += 0.25f) xs.push_back(x);
  for (float x : {4194304.0f * 5.0f, 4194303.5f * 5.0f, 2097152.5f * 5.0f, 1.0e9f, 3.0e38f, INFINITY, NAN}) {
    for (float near : {std::nextafter(x, 0.0f), x, std::nextafter(x, INFINITY)}) {
      xs.push_back(near);
      xs.push_back(-near);
    }
  }
  for (int32_t size : {1, 4, 5, 7}) {
    const float s = static_cast<float>(size);
    auto expected = [&](float v) { return static_cast<float>(RoundToInt(v / s).value_or(0) * size); };
    for (float x : xs) {
      EXPECT_EQ(RoundToChunkPosition(glm::vec3(x, 0.0f, 0.5f - x), size), glm::vec3(expected(x), 0.0f, expected(0.5f - x)))
          << x << " / " << size;
    }
  }
}

TEST(ChunkSettingsTest, AnEvenSizeBecomesOdd) {
  for (auto [given, expected] : {std::pair{4, 5}, {5, 5}, {6, 7}}) {
    ChunkSettings settings;
    settings.sizeXZ = given;
    settings.Normalise();
    EXPECT_EQ(settings.sizeXZ, expected);
  }
}

class ChunkLifeTest : public WorldFixture {
 protected:
  Chunk* ChunkAt(int32_t x, int32_t z) { return Registry().ChunkAt(ChunkKey{x, z}); }
  // Voxels standing in the columns of the chunk at (cx, cz).
  size_t VoxelsIn(int32_t cx, int32_t cz) {
    size_t count = 0;
    for (Voxel* voxel : Registry().voxels) {
      const CellKey& cell = voxel->Cell();
      if (!voxel->Object().IsDestroyed() && std::abs(cell.x - cx) <= 2 && std::abs(cell.z - cz) <= 2) ++count;
    }
    return count;
  }
  void ExpectTheNextChunkHidesAStray(CellKey cell, bool madeWhileHiding);
};

TEST_F(ChunkLifeTest, APlayerKeepsTheSquareAroundItAndStandsOnBuiltGround) {
  Flat(22);
  world_->viewRangeInChunks = 5;
  AddPlayer({0.0f, 23.0f, 0.0f});
  Frame();
  EXPECT_EQ(Registry().Chunks().size(), 25u);
  ASSERT_NE(ChunkAt(0, 0), nullptr);
  EXPECT_EQ(ChunkAt(0, 0)->Object().name, "Chunk[0, 0]");
  EXPECT_EQ(ChunkAt(10, -5)->Object().name, "Chunk[10, -5]");
  // The chunk under the player is built at once; the others one column per frame.
  EXPECT_EQ(ChunkAt(0, 0)->state, ChunkState::Shown);
  EXPECT_EQ(ChunkAt(5, 0)->state, ChunkState::Showing);
  // Flat ground: only the top layer is uncovered, one grass voxel per column.
  EXPECT_EQ(VoxelsIn(0, 0), 25u);
  EXPECT_NE(At(0, 22, 0), nullptr);
  EXPECT_EQ(At(0, 21, 0), nullptr);
  EXPECT_EQ(VoxelsIn(5, 0), 1u);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(ChunkAt(5, 0)->state, ChunkState::Shown);
  EXPECT_EQ(VoxelsIn(5, 0), 25u);
}

TEST_F(ChunkLifeTest, NearerChunksSpawnTheirVoxelsFirstInEveryFrame) {
  Flat(22, 45);
  world_->viewRangeInChunks = 5;
  AddPlayer({0.0f, 23.0f, 0.0f});
  AddPlayer({31.0f, 23.0f, 1.0f});  // a square of its own beside the first one
  // The ring of a voxel: how many chunks away its chunk is from the nearer player's chunk.
  auto ringOf = [](const CellKey& cell) {
    const glm::vec3 chunk = RoundToChunkPosition(glm::vec3(cell.x, 0, cell.z), 5);
    int32_t best = std::numeric_limits<int32_t>::max();
    for (glm::ivec2 player : {glm::ivec2(0, 0), glm::ivec2(30, 0)}) {
      const int32_t dx = std::abs(static_cast<int32_t>(chunk.x) - player.x) / 5;
      const int32_t dz = std::abs(static_cast<int32_t>(chunk.z) - player.y) / 5;
      best = std::min(best, std::max(dx, dz));
    }
    return best;
  };
  uint32_t lastNetId = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    std::vector<std::pair<uint32_t, int32_t>> spawned;  // (net id, ring) of this frame's voxels
    for (Voxel* voxel : Registry().voxels) {
      const uint32_t netId = voxel->Object().GetComponent<NetworkIdentity>()->netId;
      if (netId > lastNetId) spawned.emplace_back(netId, ringOf(voxel->Cell()));
    }
    ASSERT_FALSE(spawned.empty()) << frame;
    std::sort(spawned.begin(), spawned.end());
    for (size_t i = 1; i < spawned.size(); ++i) {
      EXPECT_LE(spawned[i - 1].second, spawned[i].second) << "frame " << frame << ", net id " << spawned[i].first;
    }
    if (frame == 0) {
      EXPECT_EQ(spawned.front().second, 0);
      EXPECT_EQ(spawned.back().second, 2);
    }
    lastNetId = spawned.back().first;
  }
}

TEST_F(ChunkLifeTest, WalkingIntoAShowingChunkFinishesItInThatFrame) {
  Flat(22);
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  Frame();
  Frame();
  ASSERT_EQ(ChunkAt(5, 0)->state, ChunkState::Showing);
  player.transform.position.x = 5.0f;
  Frame();
  EXPECT_EQ(ChunkAt(5, 0)->state, ChunkState::Shown);
  EXPECT_EQ(VoxelsIn(5, 0), 25u);
}

TEST_F(ChunkLifeTest, AChunkNoPlayerCoversHidesThenGoesAndComesBackWhenPlayersReturn) {
  Flat(22, 45);
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_EQ(VoxelsIn(-10, 0), 25u);
  // Three chunks east: the chunk at x = -10 leaves the square.
  player.transform.position.x = 15.0f;
  Frame();
  ASSERT_NE(ChunkAt(-10, 0), nullptr);
  EXPECT_EQ(ChunkAt(-10, 0)->state, ChunkState::Hiding);
  // Back before it is gone: the show starts again from the first column.
  player.transform.position.x = 0.0f;
  Frame();
  EXPECT_EQ(ChunkAt(-10, 0)->state, ChunkState::Showing);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(VoxelsIn(-10, 0), 25u);
  // Away for good: three columns per frame, then the chunk itself.
  player.transform.position.x = 15.0f;
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(ChunkAt(-10, 0), nullptr);
  EXPECT_EQ(VoxelsIn(-10, 0), 0u);
}

// The chunks a crossing leaves together begin their hides one after another over the stagger, each
// at its own pace; until its hide begins a chunk keeps its voxels, and the chunks a player comes
// back to while they wait or hide are shown again.
TEST_F(ChunkLifeTest, HidesLeftTogetherBeginOneAfterAnotherOverTheStagger) {
  Flat(22, 45);
  world_->chunkSettings.unspawnStaggerFrames = 4;
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  for (int i = 0; i < 30; ++i) Frame();
  // One chunk east: the five chunks at x = -10 leave the square.
  const auto untouched = [&] {
    int count = 0;
    for (int32_t z = -10; z <= 10; z += 5) {
      EXPECT_EQ(ChunkAt(-10, z)->state, ChunkState::Hiding);
      if (VoxelsIn(-10, z) == 25u) ++count;
    }
    return count;
  };
  player.transform.position.x = 5.0f;
  for (int expected : {4, 3, 2, 1, 0}) {
    Frame();
    EXPECT_EQ(untouched(), expected);
  }
  // The last to begin still hides three columns a frame: 25 columns, the chunk itself, then gone.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(ChunkAt(-10, 10), nullptr);
  EXPECT_EQ(VoxelsIn(-10, 10), 0u);

  // Back at once: the hides that had begun and those still waiting give way to shows.
  for (int i = 0; i < 30; ++i) Frame();
  player.transform.position.x = 20.0f;  // three east: x = -5, 0, 5 leave
  Frame();
  player.transform.position.x = 0.0f;
  Frame();
  for (int32_t x : {-5, 0, 5}) EXPECT_NE(ChunkAt(x, 0)->state, ChunkState::Hiding) << x;
  for (int i = 0; i < 30; ++i) Frame();
  for (int32_t x : {-5, 0, 5}) EXPECT_EQ(VoxelsIn(x, 0), 25u) << x;
}

TEST_F(ChunkLifeTest, TwoPlayersShareChunksAndAChunkBetweenFarSquaresIsNotMade) {
  Flat(22, 60);
  AddPlayer({0.0f, 23.0f, 0.0f});
  AddPlayer({2.0f, 23.0f, 1.0f});
  AddPlayer({50.0f, 23.0f, 0.0f});
  Frame();
  EXPECT_EQ(ChunkAt(0, 0)->players.size(), 2u);
  EXPECT_EQ(ChunkAt(50, 0)->players.size(), 1u);
  EXPECT_EQ(ChunkAt(25, 0), nullptr);
  EXPECT_EQ(Registry().Chunks().size(), 50u);
}

// The generator keeps each chunk's players from pass to pass, touching only the squares that
// changed: after every step of walks, arrivals and departures each chunk holds exactly the
// players whose square covers it.
TEST_F(ChunkLifeTest, EachChunkHoldsExactlyThePlayersWhoseSquareCoversItAsTheyMoveComeAndGo) {
  Flat(22, 120);
  world_->viewRangeInChunks = 3;
  std::vector<GameObject*> players = {&AddPlayer({0, 23, 0}), &AddPlayer({3, 23, 0}), &AddPlayer({40, 23, 0})};
  const auto check = [&](int step) {
    for (const auto& [key, chunk] : Registry().Chunks()) {
      std::vector<NetworkIdentity*> expected;
      for (GameObject* player : players) {
        const glm::vec3 centre = RoundToChunkPosition(player->transform.position, 5);
        if (std::abs(centre.x - static_cast<float>(key.x)) <= 5.0f && std::abs(centre.z - static_cast<float>(key.z)) <= 5.0f) {
          expected.push_back(player->GetComponent<NetworkIdentity>());
        }
      }
      std::vector<NetworkIdentity*> held = chunk->players;
      std::sort(held.begin(), held.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(held, expected) << "step " << step << ", chunk " << key.x << ", " << key.z;
    }
  };
  Frame();
  check(0);
  for (int step = 1; step <= 30; ++step) {
    players[0]->transform.position.x += 1.5f;  // crosses a chunk every few steps
    players[1]->transform.position.z -= 2.5f;
    if (step == 10) players.push_back(&AddPlayer({-20, 23, 5}));
    if (step == 20) {
      scene_.Destroy(*players[2]);
      players.erase(players.begin() + 2);
    }
    Frame();
    check(step);
  }
}

TEST_F(ChunkLifeTest, ViewRangeOneOrZeroKeepsOnlyTheOwnChunk) {
  for (int range : {0, 1}) {
    world_->viewRangeInChunks = range;
    AddPlayer({0.0f, 23.0f, 0.0f});
    Frame();
    EXPECT_EQ(Registry().Chunks().size(), 1u) << range;
  }
}

TEST_F(ChunkLifeTest, APlacedVoxelGoesWithItsChunkAndComesBackFromTheChanges) {
  Flat(22, 45);
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  Frame();
  world_->Changes().Record(CellKey{-10, 23, 0}, VoxelKind::Stone);
  ASSERT_NE(world_->Voxels().GenerateAt(-10, 23, 0), nullptr);
  player.transform.position.x = 20.0f;
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(At(-10, 23, 0), nullptr);
  player.transform.position.x = -10.0f;
  Frame();
  ASSERT_NE(At(-10, 23, 0), nullptr);
  EXPECT_EQ(At(-10, 23, 0)->Object().GetTag(), "VoxelStone");
}

TEST_F(ChunkLifeTest, ABrokenVoxelStaysBrokenWhenItsChunkIsShownAgain) {
  Flat(22, 45);
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_NE(At(-10, 22, 0), nullptr);
  At(-10, 22, 0)->SetHealth(0);
  Frame();
  ASSERT_EQ(At(-10, 22, 0), nullptr);
  player.transform.position.x = 20.0f;
  for (int i = 0; i < 12; ++i) Frame();
  ASSERT_EQ(ChunkAt(-10, 0), nullptr);
  player.transform.position.x = -10.0f;
  Frame();
  EXPECT_EQ(At(-10, 22, 0), nullptr);
  EXPECT_NE(At(-10, 21, 0), nullptr);  // the floor of the hole
}

// A stone above flat ground that outlives its chunk's hide, made in a column that hide had passed
// (madeWhileHiding) or where no chunk was: the next chunk there hides it.
void ChunkLifeTest::ExpectTheNextChunkHidesAStray(CellKey cell, bool madeWhileHiding) {
  Flat(22, 110);
  GameObject& player = AddPlayer({0.0f, 23.0f, 0.0f});
  for (int i = 0; i < 30; ++i) Frame();
  const ChunkKey key{static_cast<int32_t>(RoundToChunkPosition(glm::vec3(cell.x, 0, cell.z), 5).x), 0};
  player.transform.position.x = 15.0f;
  Frame();  // the hide of the chunk at x = -10 passes its first three columns
  if (madeWhileHiding) {
    ASSERT_EQ(ChunkAt(key.x, key.z)->state, ChunkState::Hiding);
  } else {
    ASSERT_EQ(ChunkAt(key.x, key.z), nullptr);
  }
  world_->Changes().Record(cell, VoxelKind::Stone);
  // The generator makes voxels only inside live chunks; a spawn by hand does not ask.
  world_->Spawner().Spawn(world_->catalogue[static_cast<size_t>(VoxelKind::Stone)].assetId, CentreOf(cell));
  ASSERT_NE(At(cell.x, cell.y, cell.z), nullptr);
  for (int i = 0; i < 12; ++i) Frame();
  ASSERT_NE(At(cell.x, cell.y, cell.z), nullptr);
  EXPECT_EQ(Registry().strayVoxels.count(key), 1u);
  // Over there and away again: the new chunk's hide finds it.
  player.transform.position.x = static_cast<float>(key.x);
  for (int i = 0; i < 30; ++i) Frame();
  player.transform.position.x = static_cast<float>(key.x) + 40.0f;
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(ChunkAt(key.x, key.z), nullptr);
  EXPECT_EQ(At(cell.x, cell.y, cell.z), nullptr);
  EXPECT_EQ(Registry().strayVoxels.count(key), 0u);
}

TEST_F(ChunkLifeTest, AVoxelMadeInAColumnItsChunksHideHadPassedIsHiddenByTheNextChunkThere) {
  ExpectTheNextChunkHidesAStray(CellKey{-12, 30, -2}, true);
}

TEST_F(ChunkLifeTest, AVoxelMadeWhereNoChunkWasIsHiddenByTheChunkMadeThereLater) {
  ExpectTheNextChunkHidesAStray(CellKey{60, 30, 0}, false);
}

TEST_F(ChunkLifeTest, TheHeightMemoFollowsTheLoadedChunksNotWhereAnyoneWalked) {
  GameObject& player = AddPlayer({0.0f, 30.0f, 0.0f});
  for (int i = 0; i < 30; ++i) Frame();
  const size_t near = world_->terrain.CachedColumns();
  // A long walk east: every square on the way was loaded once.
  for (int step = 1; step <= 40; ++step) {
    player.transform.position.x = static_cast<float>(step * 25);
    for (int i = 0; i < 15; ++i) Frame(1.0);
  }
  EXPECT_LE(world_->terrain.CachedColumns(), near * 2);
  // Heights asked again where the memo let go are the same as before.
  EXPECT_EQ(world_->terrain.SampleAt(0, 0, 19, 48), world_->terrain.ComputeHeight(0, 0, 19, 48));
}

}  // namespace
}  // namespace vox::test
