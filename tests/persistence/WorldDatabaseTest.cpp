/*
 * Checks a Database against real files in the fixture's data folder: what it returns, what it
 * logs, and which bytes and names are left on disk. Cells go in through an enumerating callback
 * and come back through the callbacks of a RecordedWorld, so saved and loaded data compare as
 * plain values. The expected bytes come from WorldFile's own writer, which leaves the byte layout
 * itself to the tests of the file format. Damaged files are made by putting chosen bytes at
 * WorldPath before a load.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/Database.h"
#include "persistence/DataDirFixture.h"
#include "persistence/WorldRecording.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

namespace fs = std::filesystem;
using test::RecordedWorld;
using test::WorldCell;

// "world.bin.corrupt-20261230T041500Z": the prefix, then a UTC time to the second.
bool IsCorruptName(const std::string& name) {
  const std::string prefix = "world.bin.corrupt-";
  const std::string shape = "dddddddd" "T" "dddddd" "Z";
  // Comparing the length first keeps the index in the loop inside the name. Prefix and shape make
  // 18 + 16 = 34 characters, so a name with a suffix after the Z is refused.
  if (name.size() != prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = name[prefix.size() + i];
    // A 'd' in the shape takes any digit and other characters stand for themselves. The digits are
    // not checked as a date, so a month of 99 would pass.
    if (shape[i] == 'd' ? !(c >= '0' && c <= '9') : c != shape[i]) return false;
  }
  return true;
}

class WorldDatabaseTest : public test::DataDirFixture {
 protected:
  static RecordedWorld Load(const Database& database, WorldLoadResult& result) {
    RecordedWorld recorded;
    // The callbacks point at the local recorder, so they must not outlive this call.
    result = database.LoadWorld(recorded.OnHeader(), recorded.OnEntry());
    return recorded;
  }

  const WorldHeader header_{42, 0.015f, 5};
  const std::vector<WorldCell> cells_ = {{"VoxelWood", 3, 40, -3}, {"Air", 3, 22, -4}, {"VoxelLeaves", 3, 41, -3}};
};

TEST_F(WorldDatabaseTest, SaveCreatesTheFoldersAndLoadHandsEverythingBack) {
  const Database database(dataDir_ / "not" / "yet");
  EXPECT_EQ(database.WorldPath(), dataDir_ / "not" / "yet" / "Database" / "world.bin");
  EXPECT_FALSE(database.WorldExists());

  database.SaveWorld(header_, test::EnumerateCells(cells_));

  EXPECT_TRUE(database.WorldExists());
  EXPECT_EQ(Contents(database.WorldPath()), test::WriteWorld(header_, cells_));
  WorldLoadResult result;
  const RecordedWorld loaded = Load(database, result);
  EXPECT_EQ(result.status, WorldLoadResult::Status::Loaded);
  EXPECT_EQ(loaded.header, header_);
  EXPECT_EQ(loaded.cells, cells_);
  // A temporary file left over from the save would show up here as a second entry.
  EXPECT_EQ(Entries(database.Path()), std::set<std::string>{"world.bin"});
}

TEST_F(WorldDatabaseTest, NoFileHandsNothingOverAndCreatesNothing) {
  const Database database(dataDir_);
  test::LogCapture log;
  WorldLoadResult result;
  const RecordedWorld loaded = Load(database, result);
  EXPECT_EQ(result.status, WorldLoadResult::Status::NoFile);
  EXPECT_FALSE(loaded.header.has_value());
  // Lists the data folder itself, so even an empty Database folder made by the load would fail the
  // test.
  EXPECT_TRUE(Entries(dataDir_).empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WorldDatabaseTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  const Database database(dataDir_);
  database.SaveWorld(header_, test::EnumerateCells(cells_));
  const std::string before = Contents(database.WorldPath());
  // Each entry takes 1 + 10 + 12 = 23 bytes, so with the 16-byte header this world needs 11516
  // bytes and cannot fit under the limit of 4000.
  const std::vector<WorldCell> many(500, WorldCell{"VoxelStone", 1, 2, 3});
  {
    const test::FileSizeLimit limit(4000);
    ASSERT_TRUE(limit.Active());
    try {
      database.SaveWorld({7, 1.0f, 1}, test::EnumerateCells(many));
      ADD_FAILURE() << "a write past the size limit was reported as saved";
    } catch (const DatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find(database.WorldPath().string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(Contents(database.WorldPath()), before);
  EXPECT_EQ(Entries(database.Path()), std::set<std::string>{"world.bin"});
}

// A world file that stops short is kept aside under a new name, byte for byte, and the following
// save writes a fresh file beside it: the next save never replaces what could not be read.
TEST_F(WorldDatabaseTest, ABrokenFileIsMovedAsideAndTheNextSaveLeavesItAlone) {
  const Database database(dataDir_);
  const std::string whole = test::WriteWorld(header_, cells_);
  // The last entry ends in 12 bytes of coordinates. Cutting 5 leaves 7 of them, so the reader gets
  // two whole entries and fails in the third.
  const std::string torn = whole.substr(0, whole.size() - 5);
  Put(database.WorldPath(), torn);

  test::LogCapture log;
  WorldLoadResult result;
  const RecordedWorld loaded = Load(database, result);

  EXPECT_EQ(result.status, WorldLoadResult::Status::MovedAside);
  EXPECT_NE(result.problem.find("entry 3 of 3"), std::string::npos) << result.problem;
  EXPECT_EQ(loaded.header, header_);
  EXPECT_EQ(loaded.cells, std::vector<WorldCell>(cells_.begin(), cells_.begin() + 2));
  EXPECT_EQ(result.movedTo.parent_path(), database.Path());
  EXPECT_TRUE(IsCorruptName(result.movedTo.filename().string())) << result.movedTo;
  EXPECT_EQ(Contents(result.movedTo), torn);
  EXPECT_FALSE(database.WorldExists());
  // An assertion, because the next line indexes the first log line.
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string line = log.Lines()[0];
  EXPECT_NE(line.find(database.WorldPath().string()), std::string::npos) << line;
  EXPECT_NE(line.find(result.movedTo.string()), std::string::npos) << line;

  database.SaveWorld(header_, test::EnumerateCells(cells_));
  EXPECT_EQ(Contents(database.WorldPath()), whole);
  EXPECT_EQ(Contents(result.movedTo), torn);

  // A second broken file within the same second gets a name of its own.
  Put(database.WorldPath(), "short");
  // The 5 bytes of "short" cannot hold the 16-byte header, so this time not even a header is
  // handed over.
  WorldLoadResult second;
  const RecordedWorld nothing = Load(database, second);
  EXPECT_EQ(second.status, WorldLoadResult::Status::MovedAside);
  EXPECT_FALSE(nothing.header.has_value());
  // Just the difference of the names is checked, which also holds when the clock moves on a second
  // between the two loads.
  EXPECT_NE(second.movedTo, result.movedTo);
  EXPECT_EQ(Contents(second.movedTo), "short");
  EXPECT_EQ(Contents(result.movedTo), torn);
  EXPECT_EQ(Entries(database.Path()).size(), 2u);
}

// The reading-only form, for tools: the same hand-over, but a broken file stays where it is.
TEST_F(WorldDatabaseTest, ReadingOnlyLeavesABrokenFileWhereItIs) {
  const Database database(dataDir_);
  const std::string whole = test::WriteWorld(header_, cells_);
  const std::string torn = whole.substr(0, whole.size() - 5);
  Put(database.WorldPath(), torn);

  test::LogCapture log;
  RecordedWorld recorded;
  const WorldLoadResult result = database.ReadWorld(recorded.OnHeader(), recorded.OnEntry());

  EXPECT_EQ(result.status, WorldLoadResult::Status::Broken);
  EXPECT_NE(result.problem.find("entry 3 of 3"), std::string::npos) << result.problem;
  EXPECT_TRUE(result.movedTo.empty());
  EXPECT_EQ(recorded.cells, std::vector<WorldCell>(cells_.begin(), cells_.begin() + 2));
  EXPECT_EQ(Contents(database.WorldPath()), torn);
  EXPECT_EQ(Entries(database.Path()), std::set<std::string>{"world.bin"});
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WorldDatabaseTest, AFolderInTheWayIsReportedAndLeftAlone) {
  const Database database(dataDir_);
  // Putting a file below WorldPath turns world.bin into a folder that is not empty, so it can be
  // neither read as a world nor replaced by one.
  Put(database.WorldPath() / "keep", "precious");
  WorldLoadResult result;
  EXPECT_THROW(Load(database, result), DatabaseError);
  EXPECT_THROW(database.SaveWorld(header_, test::EnumerateCells(cells_)), DatabaseError);
  EXPECT_EQ(Contents(database.WorldPath() / "keep"), "precious");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Entries(database.Path()), (std::set<std::string>{"world.bin", "world.bin/keep"}));
}

}  // namespace
}  // namespace vox
