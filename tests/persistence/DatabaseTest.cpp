/*
 * Checks on real files how a Database saves, loads and cleans up character files. Most tests save
 * a record, bring about a fault, and then compare the bytes on disk, the loaded record and the
 * list of folder entries, so a damaged old file and a forgotten temporary file both show. Faults
 * are made for real: obstacles in the folder, a file size limit, and child processes killed while
 * saving. Each test has its own data directory, and the folders inside it appear only once
 * something is written.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFile.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/Database.h"
#include "persistence/DataDirFixture.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

class DatabaseTest : public test::DataDirFixture {
 protected:
  // Equal arguments give equal records, so a test can build the expected record again instead of
  // keeping it. Seed 3 gives x 1.5, health 13 and toolbar slot 3; the slot count mainly sets how
  // long the file gets.
  static CharacterRecord Character(int seed, size_t inventorySlots) {
    CharacterRecord record;
    record.position = {0.5f * static_cast<float>(seed), 40.25f, -7.0f};
    record.health = 10 + seed;
    record.toolbarSelection = seed % 8;
    for (size_t i = 0; i < inventorySlots; ++i) {
      // Filled and unfilled slots alternate, starting with a filled one, and the unfilled ones
      // keep a name and an amount that must survive the round trip too.
      record.inventory.push_back({"Stone" + std::to_string(seed), i % 2 == 0, static_cast<int32_t>(i)});
    }
    record.equipment.resize(8);
    record.craftingItems.resize(4);
    return record;
  }
};

TEST_F(DatabaseTest, PathsFollowTheDataDirectory) {
  // The path can be asked for before any folder exists, and the static and the member form must
  // agree.
  const Database database(dataDir_);
  EXPECT_EQ(Database::Path(dataDir_), dataDir_ / "Database");
  EXPECT_EQ(database.Path(), dataDir_ / "Database");
  EXPECT_EQ(database.CharactersPath(), dataDir_ / "Database" / "Characters");
  EXPECT_EQ(database.CharacterPath("Alice_2"), dataDir_ / "Database" / "Characters" / "Alice_2");
}

TEST_F(DatabaseTest, NamesThatCouldFormAPathAreRefusedBeforeAnyFileIsTouched) {
  const Database database(dataDir_);
  // The explicit length 5 keeps the zero byte inside the name; without it the string would end at
  // "Al", which is a valid name. The last entry has 17 characters, one more than the default limit
  // allows.
  const std::string refused[] = {
      "",       ".",      "..",         "../x",   "a/b",      "/etc/passwd", "a\\b", "a b",
      "Alice.", "-rf",    "\xC3\xA9t\xC3\xA9", std::string("Al\0ce", 5),      "C:x",  "Seventeen_chars_x",
  };
  for (const std::string& name : refused) {
    EXPECT_THROW(database.CharacterPath(name), DatabaseError) << name;
    EXPECT_THROW(database.CharacterExists(name), DatabaseError) << name;
    // The record itself is valid, so only the name can cause the refusal.
    EXPECT_THROW(database.SaveCharacter(name, Character(1, 2)), DatabaseError) << name;
    EXPECT_THROW(database.LoadCharacter(name), DatabaseError) << name;
  }
  // Neither constructing the Database nor a refused save may create even the Database folder.
  EXPECT_TRUE(Entries(dataDir_).empty());

  // The shortest names and one of exactly 16 characters pass.
  for (const char* name : {"a", "_", "Z_9", "Sixteen_chars_xy"}) EXPECT_NO_THROW(database.CharacterPath(name)) << name;
  // The second argument is the longest name allowed: 20 characters pass and 21 are refused.
  const Database longerNames(dataDir_, 20);
  EXPECT_NO_THROW(longerNames.CharacterPath("Twenty_characters_ab"));
  EXPECT_THROW(longerNames.CharacterPath("Twenty_one_characters"), DatabaseError);
}

TEST_F(DatabaseTest, SaveCreatesTheFoldersAndLoadGivesTheSameRecord) {
  // Two levels of the data directory are missing as well, so the save has to create the whole
  // chain.
  const Database database(dataDir_ / "not" / "yet");
  const CharacterRecord record = Character(3, 30);
  EXPECT_FALSE(database.CharacterExists("Alice"));

  database.SaveCharacter("Alice", record);

  EXPECT_TRUE(database.CharacterExists("Alice"));
  // The file holds exactly the bytes CharacterFile::Write makes, with nothing added around them.
  EXPECT_EQ(Contents(database.CharacterPath("Alice")), CharacterFile::Write(record));
  EXPECT_EQ(database.LoadCharacter("Alice"), record);
  EXPECT_EQ(Entries(database.Path()), (std::set<std::string>{"Characters", "Characters/Alice"}));
}

TEST_F(DatabaseTest, SaveReplacesTheOldFileAndLeavesNoTemporaryFile) {
  const Database database(dataDir_);
  database.SaveCharacter("Alice", Character(1, 30));
  // The second record is much shorter, 3 slots after 30, so any remains of the old file would
  // show.
  database.SaveCharacter("Alice", Character(2, 3));
  database.SaveCharacter("Bob", Character(4, 0));

  EXPECT_EQ(database.LoadCharacter("Alice"), Character(2, 3));
  EXPECT_EQ(database.LoadCharacter("Bob"), Character(4, 0));
  EXPECT_EQ(Entries(database.CharactersPath()), (std::set<std::string>{"Alice", "Bob"}));
}

TEST_F(DatabaseTest, NoFileGivesNothingAndTheWarningWithThePath) {
  const Database database(dataDir_);
  test::LogCapture log;

  // A missing file is an empty result, not an exception, so a caller can tell a new player from a
  // damaged file.
  EXPECT_EQ(database.LoadCharacter("Nobody"), std::nullopt);

  const std::string path = database.CharacterPath("Nobody").string();
  EXPECT_TRUE(log.Has(path));
  // The path follows the colon without a space, and the text is compared as it stands.
  EXPECT_TRUE(log.Has("couldnt load character data:" + path));
  // Looking for a character must not create folders.
  EXPECT_TRUE(Entries(dataDir_).empty());
}

TEST_F(DatabaseTest, AFileThatDoesNotParseFailsWithItsPathAndStaysAsItWas) {
  const Database database(dataDir_);
  database.SaveCharacter("Alice", Character(5, 30));
  const std::string good = Contents(database.CharacterPath("Alice"));
  // Four kinds of damage: an empty file, one cut off after a third, a letter before the health
  // number ("<health>x15" for seed 5), and binary bytes. The last needs its length of 17 because
  // it starts with a zero byte, which would otherwise end it at once.
  const std::string garbled[] = {
      "",
      good.substr(0, good.size() / 3),
      std::string(good).replace(good.find("<health>"), 8, "<health>x"),
      std::string("\x00\x01\x02 binary junk \xFF", 17),
  };
  for (const std::string& bytes : garbled) {
    Put(database.CharacterPath("Alice"), bytes);
    // The time is taken after Put, so even a rewrite with the same bytes could be noticed below.
    const auto written = fs::last_write_time(database.CharacterPath("Alice"));
    test::LogCapture log;
    try {
      database.LoadCharacter("Alice");
      ADD_FAILURE() << "loaded a garbled file";
    } catch (const CharacterFileError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(database.CharacterPath("Alice").string() + ": ", 0), 0u)
          << error.what();
    }
    EXPECT_EQ(Contents(database.CharacterPath("Alice")), bytes);
    EXPECT_EQ(fs::last_write_time(database.CharacterPath("Alice")), written);
    EXPECT_EQ(Entries(database.CharactersPath()), std::set<std::string>{"Alice"});
    // That warning belongs to a missing file. Here the exception is the only report.
    EXPECT_EQ(log.CountStartingWith("couldnt load"), 0u);
    // The caller's test before it creates a new character still sees the file.
    EXPECT_TRUE(database.CharacterExists("Alice"));
  }
}

TEST_F(DatabaseTest, ARecordThatCannotBeWrittenLeavesTheOldFile) {
  const Database database(dataDir_);
  database.SaveCharacter("Alice", Character(1, 3));
  const std::string before = Contents(database.CharacterPath("Alice"));
  CharacterRecord bad = Character(2, 3);
  // A control character in a name cannot be written, so the save fails on the record's content and
  // not on the disk.
  bad.equipment[2].name = "bell\x07";

  EXPECT_THROW(database.SaveCharacter("Alice", bad), CharacterFileError);

  // The failure must come before the old file is touched.
  EXPECT_EQ(Contents(database.CharacterPath("Alice")), before);
  EXPECT_EQ(Entries(database.CharactersPath()), std::set<std::string>{"Alice"});
}

TEST_F(DatabaseTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  const Database database(dataDir_);
  // An empty inventory keeps this file below the 2000 bytes allowed later, while the 30 slots of
  // the next save go past them.
  database.SaveCharacter("Alice", Character(1, 0));
  const std::string before = Contents(database.CharacterPath("Alice"));
  ASSERT_LT(before.size(), 2000u);

  {
    // The limit holds for every file this process writes, so it lives in a scope of its own and is
    // lifted before the checks that follow.
    const test::FileSizeLimit limit(2000);
    // If the limit could not be set, the save would succeed and the test would prove nothing.
    ASSERT_TRUE(limit.Active());
    try {
      database.SaveCharacter("Alice", Character(2, 30));
      ADD_FAILURE() << "a write past the size limit was reported as saved";
    } catch (const DatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find(database.CharacterPath("Alice").string()), std::string::npos)
          << error.what();
      // This is the system's text for EFBIG, which shows that the write itself failed and not an
      // earlier step.
      EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
    }
  }

  EXPECT_EQ(Contents(database.CharacterPath("Alice")), before);
  EXPECT_EQ(Entries(database.CharactersPath()), std::set<std::string>{"Alice"});
}

TEST_F(DatabaseTest, SomethingInTheWayIsReportedAndNeverReplaced) {
  const Database database(dataDir_);
  // A folder where the file belongs: it counts as existing, so no new character is made over it,
  // loading it is an error (not "no file"), and a save fails without a trace.
  Put(database.CharacterPath("Alice") / "keep", "precious");
  // The answer is true for anything at that path, not only for a readable file.
  EXPECT_TRUE(database.CharacterExists("Alice"));
  EXPECT_THROW(database.LoadCharacter("Alice"), DatabaseError);
  EXPECT_THROW(database.SaveCharacter("Alice", Character(1, 3)), DatabaseError);
  EXPECT_EQ(Contents(database.CharacterPath("Alice") / "keep"), "precious");
  EXPECT_EQ(Entries(database.CharactersPath()), (std::set<std::string>{"Alice", "Alice/keep"}));

  // A file where the Characters folder belongs.
  const Database blocked(dataDir_ / "other");
  Put(blocked.CharactersPath(), "not a folder");
  // Nothing can exist below a plain file, so the character counts as missing. The save then fails
  // instead of replacing that file.
  EXPECT_FALSE(blocked.CharacterExists("Bob"));
  EXPECT_THROW(blocked.SaveCharacter("Bob", Character(1, 3)), DatabaseError);
  EXPECT_EQ(Contents(blocked.CharactersPath()), "not a folder");
}

// A process killed at any moment of a save leaves the old file or the new one, whole. (A save
// that truncated the file and wrote it in place would leave a torn one in some of these runs.)
TEST_F(DatabaseTest, AProcessKilledWhileSavingLeavesAWholeFile) {
  const Database database(dataDir_);
  // The two records differ in length and in every value derived from the seed, so a mixture of
  // both could not pass for either.
  const CharacterRecord first = Character(1, 30);
  const CharacterRecord second = Character(2, 3);
  database.SaveCharacter("Alice", first);

  for (int run = 0; run < 25; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child must never return into the test runner, so any exception ends it with _exit,
      // which runs no cleanup of the parent's copied state.
      try {
        // The loop has no end, so the child is in or between saves whenever the kill arrives. It
        // starts with the second record because the first is already on disk.
        for (int i = 0;; ++i) database.SaveCharacter("Alice", i % 2 == 0 ? second : first);
      } catch (...) {
        ::_exit(1);
      }
    }
    // The delay grows from 500 microseconds in run 0 to 10028 in run 24, which spreads the kills
    // over different moments of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 397 * run));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that left through _exit(1) was not ended by a signal, so a failing save is noticed
    // here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";

    // The child has been waited for, so nothing writes any more while this reads.
    const auto loaded = database.LoadCharacter("Alice");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == first || *loaded == second) << "run " << run;
  }
  // What a kill can leave behind is a temporary file, which no character name can be, and which
  // the next server's start removes.
  for (const std::string& entry : Entries(database.CharactersPath())) {
    // Up to one such file per killed child may have piled up, since the runs do not clean up after
    // each other.
    EXPECT_TRUE(entry == "Alice" || entry.rfind(".Alice.tmp.", 0) == 0) << entry;
  }
  database.RemoveStaleTemporaryFiles();
  EXPECT_EQ(Entries(database.CharactersPath()), std::set<std::string>{"Alice"});
}

// Only this program's own temporary names, for files it writes in that folder, are leftovers;
// every neighbouring name stays, and so does a folder or a link of a leftover's name.
TEST_F(DatabaseTest, StartingClearsLeftoversOfInterruptedSavesAndNothingElse) {
  test::LogCapture log;
  const Database database(dataDir_);
  const fs::path top = database.Path();
  const fs::path characters = database.CharactersPath();
  // The name is built from the target file, a process id and a counter, here up to the largest
  // 32-bit value. The last entry carries this test's own pid and is still expected to go: a living
  // process does not protect a file, so the cleanup belongs before any saving starts.
  const std::set<fs::path> leftovers = {
      top / TemporaryFileName("world.bin", 4242, 0),
      top / TemporaryFileName("world.bin", 1, 4294967295u),
      characters / TemporaryFileName("Alice", 77, 12),
      characters / TemporaryFileName("Bob_2", static_cast<uint64_t>(::getpid()), 3),
  };
  // Each name misses the pattern in one respect, or has the right pattern in the wrong folder.
  const std::set<fs::path> kept = {
      top / "world.bin",
      top / "server.lock",
      top / ".world.bin.tmp.12",          // no counter
      top / ".world.bin.tmp.12.3x",       // not a number
      top / ".world.bin.tmp.012.3",       // a leading zero no writer puts there
      top / ".world.bin.tmp.0.3",         // no process has pid 0
      top / ".world.bin.tmp.-1.3",
      top / "world.bin.tmp.12.3",         // no leading dot
      top / ".world.bin.tmp.12.3.old",
      top / ".Alice.tmp.12.3",            // characters are not written here
      top / "world.bin.corrupt-20261230T041500Z",
      characters / "Alice",
      characters / ".world.bin.tmp.12.3",  // nor the world here
      characters / ".bad name.tmp.12.3",
      characters / "..tmp.12.3",
      characters / ".Alice.tmp..3",
      characters / ".Alice.tmp.12.",
  };
  for (const fs::path& path : leftovers) Put(path, "half a save");
  for (const fs::path& path : kept) Put(path, "keep");
  fs::create_directories(characters / TemporaryFileName("Carol", 5, 6));  // a folder of that name
  // The link points at a kept file, so following it would put that file at risk.
  fs::create_symlink(characters / "Alice", characters / TemporaryFileName("Dave", 5, 6));

  // The folder and the link are not part of the count.
  EXPECT_EQ(database.RemoveStaleTemporaryFiles(), leftovers.size());
  for (const fs::path& path : leftovers) {
    // symlink_status does not follow links, so a link left dangling at that path would still count
    // as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    EXPECT_EQ(log.Count("removed the temporary file of an interrupted save: " + path.string()), 1u) << path;
  }
  for (const fs::path& path : kept) EXPECT_EQ(Contents(path), "keep") << path;
  EXPECT_TRUE(fs::is_directory(characters / TemporaryFileName("Carol", 5, 6)));
  EXPECT_TRUE(fs::is_symlink(characters / TemporaryFileName("Dave", 5, 6)));
  EXPECT_EQ(Contents(characters / "Alice"), "keep");

  // Nothing to do is no error, with or without the folders.
  EXPECT_EQ(database.RemoveStaleTemporaryFiles(), 0u);
  // A data directory that does not exist gives 0, and the cleanup must not create it.
  EXPECT_EQ(Database(dataDir_ / "nowhere").RemoveStaleTemporaryFiles(), 0u);
  EXPECT_FALSE(fs::exists(dataDir_ / "nowhere"));
}

}  // namespace
}  // namespace vox
