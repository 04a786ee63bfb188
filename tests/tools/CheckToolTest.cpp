// voxsand-check as a program: a data folder whose saves all load, and one broken file at a time
// (a torn character file, a character beyond the limits, a world file cut short), each of which
// must be named and fail the run while the folder stays byte for byte as it was.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/CharacterFile.h"
#include "game/persistence/Database.h"
#include "game/persistence/WorldFile.h"
#include "support/Process.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  // An unreadable file gives an empty string, not an error. The empty braces are the end-of-stream
  // iterator.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is closed when the statement ends, so a program
// started next sees the new bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A character the check accepts, with both filled and empty slots. The test of broken files
// changes a single field of it, so that a refusal can only come from that field.
CharacterRecord Walker() {
  CharacterRecord record;
  record.position = {3.5f, 20.0f, -7.25f};
  record.health = 80;
  record.toolbarSelection = 2;
  record.inventory = {Item{"Stone", true, 12}, Item{}, Item{"Dirt", true, 1}};
  record.equipment = {Item{}};
  record.craftingItems = {Item{}, Item{}};
  return record;
}

class CheckToolTest : public ::testing::Test {
 protected:
  // Builds a folder that passes the check: two characters, a world with two changes, and two stray
  // files. Tests then run on it as it is or break one file in it.
  void SetUp() override {
    dir_ = test::FreshTempDir(std::string("check-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    data_ = dir_ / "data";
    const Database database(data_);
    database.SaveCharacter("alice", Walker());
    database.SaveCharacter("bob", Walker());
    // SaveWorld hands the callback a function that takes one change per call; the two calls here
    // are the "2 changes" in the expected output.
    database.SaveWorld({42, 0.01f, 3}, [](const WorldEntryFn& entry) {
      entry("VoxelStone", 1, 2, 3);
      entry("Air", -4, 5, 6);
    });
    // What an interrupted save leaves, and a file the server never reads: neither fails the check.
    WriteBytes(database.CharactersPath() / ".alice.tmp.4242.7", "<charac");
    WriteBytes(database.CharactersPath() / "notes.txt", "not a character");
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    std::optional<int> code;
    std::string out;
    std::string err;
  };
  // Passes on just the given arguments and adds no data folder by itself, so an empty list runs
  // the program with none.
  Run Check(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{VOXSAND_CHECK_EXE};
    args.insert(args.end(), extra.begin(), extra.end());
    test::Process process(args, dir_, "check");
    Run run;
    run.code = process.Wait(std::chrono::seconds(30));
    run.out = process.Stdout();
    run.err = process.Stderr();
    return run;
  }

  fs::path dir_;
  fs::path data_;
};

TEST_F(CheckToolTest, AFolderWhoseSavesAllLoadGivesOneLinePerFileAndExitCode0) {
  const Run run = Check({data_.string()});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  // Compared as a whole, so the order counts too: characters by name, where the dot sorts before
  // letters, and then the world file.
  EXPECT_EQ(run.out,
            "leftover Characters/.alice.tmp.4242.7\n"
            "ok Characters/alice\n"
            "ok Characters/bob\n"
            "other Characters/notes.txt\n"
            "ok world.bin: 2 changes\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CheckToolTest, AFolderWithoutSavesYetPasses) {
  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  const Run run = Check({empty.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  // A missing world file is reported but is no failure, as the exit code of 0 shows.
  EXPECT_EQ(run.out, "missing world.bin\n");
}

TEST_F(CheckToolTest, EachBrokenFileIsNamedFailsTheRunAndStaysAsItWas) {
  const Database database(data_);
  CharacterRecord flying = Walker();
  // The record is still written completely; only its height is out of range. This separates the
  // check of limits from the check for torn files.
  flying.position.y = 20000.0f;
  const std::string worldBytes = ReadBytes(database.WorldPath());
  struct Case {
    const char* label;
    fs::path file;
    std::string bytes;
    std::string brokenLine;  // the start of the line that must name it
  };
  // Read before the loop damages anything, so the shortened contents below come from intact files.
  const std::string alice = ReadBytes(database.CharacterPath("alice"));
  const Case cases[] = {
      {"character cut short", database.CharacterPath("bob"), alice.substr(0, alice.size() / 2),
       "broken Characters/bob: "},
      {"character empty", database.CharacterPath("bob"), "", "broken Characters/bob: "},
      {"character beyond the limits", database.CharacterPath("bob"), CharacterFile::Write(flying),
       "broken Characters/bob: "},
      {"world cut in an entry", database.WorldPath(), worldBytes.substr(0, worldBytes.size() - 3),
       "broken world.bin: "},
      {"world cut in its header", database.WorldPath(), worldBytes.substr(0, 9), "broken world.bin: "},
  };
  // Breaks one file, runs the check and restores the file, so that each case starts from a good
  // folder. The checks are non-fatal so that the restoring line is reached even after a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string before = ReadBytes(c.file);
    WriteBytes(c.file, c.bytes);
    const Run run = Check({data_.string()});
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    // The newline in front pins the text to the start of a line. It can be required because the
    // line about the leftover file comes first in the output.
    EXPECT_NE(run.out.find("\n" + c.brokenLine), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ok Characters/alice\n"), std::string::npos) << run.out;
    // Compared with the broken bytes just written, not the earlier good ones: the check must not
    // repair the file. The next line likewise expects the leftover to stay.
    EXPECT_EQ(ReadBytes(c.file), c.bytes);
    EXPECT_TRUE(fs::exists(database.CharactersPath() / ".alice.tmp.4242.7"));
    WriteBytes(c.file, before);
  }
}

TEST_F(CheckToolTest, BadArgumentsGiveOneMessageAndExitCode2) {
  // In order: no folder given, a folder that does not exist, a setting without a value, and an
  // unknown setting.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {(dir_ / "nowhere").string()},
      {data_.string(), "--set", "CharacterFile.maxY"},
      {data_.string(), "--set", "CharacterFile.noSuchKey=3"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Run run = Check(args);
    EXPECT_EQ(run.code, 2) << run.out;
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("voxsand-check: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace vox
