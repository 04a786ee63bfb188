// The world generator with its file: the saved noise settings and player changes come back after
// a restart, unknown kinds are skipped with an error, and a broken file is kept aside, never
// overwritten.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "game/persistence/Database.h"
#include "support/Process.h"
#include "world/WorldFixture.h"

namespace vox::test {
namespace {

// Runs a world's noise settings and player changes through a real file in a temporary directory
// and checks the bytes, the logs and the values in memory. Tests either write the file by hand or
// fill it with Record and SaveWorld, then call LoadWorld with a catalogue of voxel templates.
// Where a test saves first, it clears terrain.modified before loading, so what it finds afterwards
// can only have come from the load.
std::string Bytes(const std::filesystem::path& path) {
  // Binary mode matters: the data holds 0x0A bytes, which text mode may translate on some
  // platforms.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WorldSaveTest : public WorldFixture {
 protected:
  // Returns non-owning pointers into the scene's templates, in a fresh vector a test may shrink
  // without touching the registry. Entries with no "builder" yield an empty string and are left
  // out.
  std::vector<const TemplateRegistry::Entry*> Voxels() const {
    std::vector<const TemplateRegistry::Entry*> voxels;
    for (const TemplateRegistry::Entry* entry : scene_.templates->Entries()) {
      if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
    }
    return voxels;
  }
  // Must stay above database_, which is built from it: members are initialised in declaration
  // order.
  std::filesystem::path dir_ = FreshTempDir("world-save");
  Database database_{dir_};
};

TEST_F(WorldSaveTest, TheWorkedExampleLoadsAndSavesToTheSameBytes) {
  // A 16-byte header (seed 1234, frequency 0.01f, 3 octaves, 2 entries), then per entry a length
  // byte, the tag and three little-endian int32 coordinates: 1+10+12 = 23 bytes for stone, 1+3+12
  // = 16 for air. The explicit 55 keeps the embedded zero bytes, and "\x03" is split from "Air"
  // because A would otherwise extend the hex escape.
  const std::string example(
      "\xD2\x04\x00\x00\x0A\xD7\x23\x3C\x03\x00\x00\x00\x02\x00\x00\x00"
      "\x0AVoxelStone\x0A\x00\x00\x00\x05\x00\x00\x00\xFE\xFF\xFF\xFF"
      "\x03"
      "Air\x00\x00\x00\x00\x14\x00\x00\x00\x07\x00\x00\x00",
      55);
  std::filesystem::create_directories(database_.Path());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // LoadWorld reads them.
  std::ofstream(database_.WorldPath(), std::ios::binary) << example;
  ASSERT_TRUE(world_->Changes().LoadWorld(database_, Voxels()));
  EXPECT_TRUE(log_.Has("searching for world in: " + database_.WorldPath().string()));
  EXPECT_TRUE(log_.Has("loading world 1234 with 2 modified voxels"));
  EXPECT_TRUE(log_.Has("loaded world"));
  EXPECT_EQ(world_->terrain.settings.seed, 1234);
  EXPECT_EQ(world_->terrain.settings.frequency, 0.01f);
  EXPECT_EQ(world_->terrain.settings.octaves, 3);
  EXPECT_EQ(world_->VoxelPredictAt(10, 5, -2), VoxelKind::Stone);  // above any column: the change wins
  EXPECT_EQ(world_->VoxelPredictAt(0, 20, 7), VoxelKind::Air);
  // Written back: the same 55 bytes (entries in either order).
  ASSERT_TRUE(world_->Changes().SaveWorld(database_));
  EXPECT_TRUE(log_.Has("saved game world"));
  std::string saved = Bytes(database_.WorldPath());
  ASSERT_EQ(saved.size(), 55u);
  EXPECT_EQ(saved.substr(0, 16), example.substr(0, 16));
  // In the swapped order, the air entry from offset 39 comes first, then the 23 stone bytes from
  // offset 16.
  EXPECT_TRUE(saved == example || saved.substr(16) == example.substr(39) + example.substr(16, 23));
}

TEST_F(WorldSaveTest, AnUnknownTagIsLoggedAndSkippedAndTheRestLoads) {
  world_->Changes().Record(CellKey{1, 2, 3}, VoxelKind::Wood);
  world_->Changes().Record(CellKey{4, 5, 6}, VoxelKind::Leaves);
  ASSERT_TRUE(world_->Changes().SaveWorld(database_));
  // A server whose templates lack leaves.
  auto voxels = Voxels();
  std::erase_if(voxels, [](const TemplateRegistry::Entry* e) { return e->name == "VoxelLeaves"; });
  world_->terrain.modified.clear();
  ASSERT_TRUE(world_->Changes().LoadWorld(database_, voxels));
  EXPECT_TRUE(log_.Has("cant load world because no voxel with tag VoxelLeaves found"));
  EXPECT_EQ(world_->terrain.modified.at(CellKey{1, 2, 3}), VoxelKind::Wood);
  EXPECT_EQ(world_->terrain.modified.count(CellKey{4, 5, 6}), 0u);
  // Written back as it was: a server that has leaves again finds them.
  ASSERT_TRUE(world_->Changes().SaveWorld(database_));
  world_->terrain.modified.clear();
  ASSERT_TRUE(world_->Changes().LoadWorld(database_, Voxels()));
  EXPECT_EQ(world_->terrain.modified.at(CellKey{4, 5, 6}), VoxelKind::Leaves);
}

TEST_F(WorldSaveTest, AFileWithUnusableSettingsIsKeptAsideAndTheAuthoredOnesStay) {
  // Seed 1, frequency 0.25, octaves 0x77359400 and no entries; only the octave count is out of
  // reach.
  const std::string bytes("\x01\x00\x00\x00\x00\x00\x80\x3E\x00\x94\x35\x77\x00\x00\x00\x00", 16);  // octaves 2e9
  std::filesystem::create_directories(database_.Path());
  std::ofstream(database_.WorldPath(), std::ios::binary) << bytes;
  // A copy, not a reference, so it still holds the authored values after the load.
  const TerrainSettings before = world_->terrain.settings;
  world_->Changes().LoadWorld(database_, Voxels());
  EXPECT_EQ(world_->terrain.settings.octaves, before.octaves);
  EXPECT_EQ(world_->terrain.settings.seed, before.seed);
  EXPECT_FALSE(std::filesystem::exists(database_.WorldPath()));  // moved aside, kept
  EXPECT_TRUE(world_->Changes().SaveWorld(database_));
}

TEST_F(WorldSaveTest, ABrokenFileKeepsWhatWasReadAndIsNeverOverwritten) {
  world_->Changes().Record(CellKey{1, 2, 3}, VoxelKind::Wood);
  world_->Changes().Record(CellKey{4, 5, 6}, VoxelKind::Air);
  ASSERT_TRUE(world_->Changes().SaveWorld(database_));
  std::string whole = Bytes(database_.WorldPath());
  // Each entry ends in its z coordinate, so losing 3 bytes leaves one byte of the last z,
  // whichever entry was written second.
  std::ofstream(database_.WorldPath(), std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 3);
  world_->terrain.modified.clear();
  world_->Changes().LoadWorld(database_, Voxels());
  EXPECT_EQ(world_->terrain.modified.size(), 1u);  // the first entry was whole
  EXPECT_FALSE(log_.Has("loaded world"));
  ASSERT_TRUE(world_->Changes().SaveWorld(database_));
  size_t aside = 0;
  for (const auto& file : std::filesystem::directory_iterator(database_.Path())) {
    // rfind with position 0 matches only at the start of the name, so this is a prefix test that
    // accepts any suffix.
    if (file.path().filename().string().rfind("world.bin.corrupt-", 0) == 0) {
      ++aside;
      EXPECT_EQ(Bytes(file.path()), whole.substr(0, whole.size() - 3));
    }
  }
  // Without this count the loop would pass even if no file had been set aside.
  EXPECT_EQ(aside, 1u);
}

}  // namespace
}  // namespace vox::test
