// The world save spread over frames: the file holds the changes of the moment the save started,
// byte for byte what a one-shot save of that moment writes; world.bin stays the old file until
// the last step; a stop in the middle still leaves a complete, current file.
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "engine/platform/AtomicFile.h"
#include "game/persistence/Database.h"
#include "game/session/GameTemplates.h"
#include "game/session/ServerWorld.h"
#include "game/world/WorldChanges.h"
#include "game/world/WorldGenerator.h"
#include "support/LogCapture.h"
#include "support/Process.h"

namespace vox::test {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What a one-shot save of these changes writes now.
std::string OneShotBytes(WorldChanges& changes, const std::string& name) {
  const Database database(FreshTempDir(name));
  EXPECT_TRUE(changes.SaveWorld(database));
  return Bytes(database.WorldPath());
}

size_t TemporaryFilesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (TemporaryFileTarget(file.path().filename().string())) ++count;
  }
  return count;
}

// Enough changes that a save with no time budget takes many slices.
void RecordMany(WorldChanges& changes, int32_t count) {
  for (int32_t i = 0; i < count; ++i) changes.Record(CellKey{i % 211, i / 211, -i}, kVoxelKinds[i % 8]);
}

TEST(WorldSaveOverFramesTest, TheFileHoldsTheMomentItStartedAndTheNextSaveTheChangesSince) {
  LogCapture log;
  const Database database(FreshTempDir("world-save-steps"));
  // A file with tags this world has no template for (it is loaded with none): they are written
  // back ahead of the changes, by both kinds of save.
  database.SaveWorld({77, 0.02f, 4}, [](const WorldEntryFn& entry) {
    entry("VoxelStone", 1, 2, 3);
    entry("VoxelFromElsewhere", -5, 6, 7);
    entry("Air", 8, 9, 10);
  });
  const std::string before = Bytes(database.WorldPath());
  Terrain terrain;
  WorldChanges changes(terrain);
  ASSERT_TRUE(changes.LoadWorld(database, {}));
  RecordMany(changes, 20000);

  std::unique_ptr<WorldSave> save = changes.StartSave(database, std::chrono::nanoseconds(0));
  ASSERT_NE(save, nullptr);
  const std::string atStart = OneShotBytes(changes, "world-save-steps-expected");
  ASSERT_FALSE(save->Step());
  changes.Record(CellKey{0, 0, 0}, VoxelKind::Wood);          // overwrites a change in the copy
  changes.Record(CellKey{5000, 5000, 5000}, VoxelKind::Wood);  // a cell the copy does not have
  int steps = 1;
  while (!save->Step()) {
    ++steps;
    // The flush and the rename run beside the last steps: world.bin is the old file or the
    // whole new one, never anything between.
    const std::string now = Bytes(database.WorldPath());
    ASSERT_TRUE(now == before || now == atStart) << "world.bin is neither the old file nor the new one";
  }
  EXPECT_GT(steps, 4);
  EXPECT_TRUE(save->Saved());
  EXPECT_EQ(Bytes(database.WorldPath()), atStart);
  EXPECT_EQ(log.Count("saved game world"), 2u);  // the one-shot save and this one
  EXPECT_EQ(TemporaryFilesIn(database.Path()), 0u) << "a temporary file was left";

  const std::string now = OneShotBytes(changes, "world-save-steps-now");
  ASSERT_NE(now, atStart);
  std::unique_ptr<WorldSave> next = changes.StartSave(database, std::chrono::nanoseconds(0));
  next->Finish();
  EXPECT_EQ(Bytes(database.WorldPath()), now);
}

class ServerWorldSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.templates = &GameTemplates();
    manager_ = &scene_.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager_->networkPort = 0;
    ASSERT_TRUE(manager_->StartServer()) << manager_->LastError();
    std::string error;
    ASSERT_TRUE(world_.TakeFolder(error)) << error;
    world_.Start(manager_->ServerObjects());
  }
  void TearDown() override { scene_.Clear(); }
  WorldChanges& Changes() { return world_.Generator()->Changes(); }

  LogCapture log_;
  Scene scene_;
  NetworkManager* manager_ = nullptr;
  Database database_{FreshTempDir("server-world-save")};
  ServerWorld world_{scene_, database_};
};

TEST_F(ServerWorldSaveTest, ASaveDueWhileOneRunsIsNotStartedAndTheRunningOneEndsOnce) {
  RecordMany(Changes(), 1000);
  int done = 0;
  const auto count = [&done](double, bool saved) {
    EXPECT_TRUE(saved);
    ++done;
  };
  ASSERT_TRUE(world_.SaveOverFrames(count));
  const size_t tasks = scene_.TaskCount();
  EXPECT_FALSE(world_.SaveOverFrames(count));
  EXPECT_EQ(scene_.TaskCount(), tasks);
  // Frames at a real pace: the last part of the save waits for the disk.
  for (int frame = 0; frame < 5000 && world_.SaveRunning(); ++frame) {
    scene_.RunFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(world_.SaveRunning());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(log_.Count("saved game world"), 1u);
  EXPECT_TRUE(world_.SaveOverFrames(count));  // a new one once the last has ended
}

TEST_F(ServerWorldSaveTest, AStopDuringARunningSaveLeavesACompleteCurrentFile) {
  RecordMany(Changes(), 1000);
  bool ended = false;
  ASSERT_TRUE(world_.SaveOverFrames([&ended](double, bool) { ended = true; }));
  scene_.RunFrame(0.02);  // the temporary file is open, the save not over
  ASSERT_TRUE(world_.SaveRunning());
  Changes().Record(CellKey{9999, 1, 1}, VoxelKind::Wood);
  const std::string current = OneShotBytes(Changes(), "server-world-save-expected");
  world_.Stop();
  EXPECT_EQ(Bytes(database_.WorldPath()), current);
  EXPECT_EQ(TemporaryFilesIn(database_.Path()), 0u) << "the dropped save left its temporary file";
  for (int frame = 0; frame < 5; ++frame) scene_.RunFrame(0.02);
  EXPECT_FALSE(ended);
  EXPECT_EQ(Bytes(database_.WorldPath()), current);
}

}  // namespace
}  // namespace vox::test
