/*
 * Checks the queue that writes character files on a thread of its own, first against a write
 * function in memory that can hold that thread, then against a real Database in a temporary
 * folder. Write queues the bytes under a name and returns a ticket, Pending gives the newest bytes
 * still on their way, Flush waits for the queue, and TakeOutcomes tells how the writes ended. The
 * writer's thread calls into the write target, so each test declares the target first and the
 * writer is destroyed before it.
 */
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/CharacterWriter.h"
#include "game/persistence/Database.h"
#include "persistence/DataDirFixture.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// A write function that records what it was given and, while held, keeps the writer thread inside
// its first write: the jobs queued meanwhile are waiting jobs, not yet started.
class HeldWrites {
 public:
  // The function keeps a pointer to this object, which must therefore stay in place until the
  // writer is gone.
  CharacterWriter::WriteFn Fn() {
    return [this](const std::string& name, std::string_view bytes) {
      std::unique_lock lock(mutex_);
      // The write is recorded before the wait, so WaitForWrites(1) returns while that write is
      // still running. The bytes are copied because the view need not outlive the call.
      written_.emplace_back(name, std::string(bytes));
      changed_.notify_all();
      // Waiting gives up the mutex, so the test can still call Written and Release. After the
      // release, later writes pass straight through.
      changed_.wait(lock, [this] { return !held_; });
    };
  }
  void WaitForWrites(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_.size() >= count; });
  }
  // There is no way back to holding: every write after this call completes at once.
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  std::vector<std::pair<std::string, std::string>> Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = true;
  std::vector<std::pair<std::string, std::string>> written_;
};

TEST(CharacterWriterTest, ALaterSaveReplacesAWaitingOneAndFilesOfANameLandInOrder) {
  HeldWrites disk;
  CharacterWriter writer(disk.Fn());
  const uint64_t first = writer.Write("ann", "ann 1");
  // Without this wait "ann 1" could still be queued and be replaced as well, and the list of
  // writes below would vary.
  disk.WaitForWrites(1);  // "ann 1" is being written
  writer.Write("ann", "ann 2");
  writer.Write("bob", "bob 1");
  // This takes the place of the waiting "ann 2" and keeps its turn, so "ann 3" lands before "bob
  // 1" although it was queued later.
  const uint64_t newest = writer.Write("ann", "ann 3");
  EXPECT_EQ(writer.Pending("ann"), "ann 3");  // the waiting job is newer than the running one
  EXPECT_EQ(writer.Pending("bob"), "bob 1");
  EXPECT_FALSE(writer.Pending("cid").has_value());
  EXPECT_TRUE(writer.IsPending("ann"));
  EXPECT_FALSE(writer.IsPending("cid"));

  disk.Release();
  writer.Flush();
  using Written = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(disk.Written(), (Written{{"ann", "ann 1"}, {"ann", "ann 3"}, {"bob", "bob 1"}}));
  EXPECT_FALSE(writer.IsPending("ann"));
  const std::vector<CharacterWriter::Outcome> outcomes = writer.TakeOutcomes();
  // Four calls to Write give three outcomes: the replaced "ann 2" has none.
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].ticket, first);
  EXPECT_EQ(outcomes[1].name, "ann");
  EXPECT_EQ(outcomes[1].ticket, newest);
  for (const CharacterWriter::Outcome& outcome : outcomes) EXPECT_TRUE(outcome.written) << outcome.name;
  EXPECT_EQ(writer.Outstanding(), 0u);
}

TEST(CharacterWriterTest, DroppingTheWriterFinishesEveryQueuedWrite) {
  HeldWrites disk;
  {
    CharacterWriter writer(disk.Fn());
    writer.Write("ann", "ann 1");
    disk.WaitForWrites(1);
    writer.Write("bob", "bob 1");
    // The release must come before the scope ends, or the writer's destructor would wait forever
    // for the held write.
    disk.Release();
  }
  EXPECT_EQ(disk.Written().size(), 2u);
}

class CharacterWriterFileTest : public test::DataDirFixture {
 protected:
  CharacterWriter::WriteFn Into(const Database& database) {
    return [&database](const std::string& name, std::string_view bytes) { database.WriteCharacterFile(name, bytes); };
  }
};

TEST_F(CharacterWriterFileTest, WhatIsReadThroughTheQueueThenTheFileIsAlwaysTheNewestSave) {
  const Database database(dataDir_);
  CharacterWriter writer(Into(database));
  const fs::path path = database.CharacterPath("Walker");
  for (int i = 0; i < 30; ++i) {
    const std::string bytes = "save " + std::to_string(i);
    // The check below asks Pending before it reads the file. If the write ends between the two,
    // the file already holds the new bytes; in the other order an old file could be paired with an
    // empty queue.
    writer.Write("Walker", bytes);
    // Whether the write is waiting, running or done: the newest bytes are found.
    EXPECT_EQ(writer.Pending("Walker").value_or(Contents(path)), bytes);
  }
  writer.Flush();
  EXPECT_EQ(Contents(path), "save 29");
  const std::vector<CharacterWriter::Outcome> outcomes = writer.TakeOutcomes();
  // How many saves were replaced while waiting depends on timing, so the count of outcomes is not
  // fixed. Only the last one is sure to belong to "save 29".
  ASSERT_FALSE(outcomes.empty());
  EXPECT_TRUE(outcomes.back().written);
}

TEST_F(CharacterWriterFileTest, AFailedWriteIsAnOutcomeWithTheReasonAndLeavesTheWayInPlace) {
  struct Case {
    const char* what;
    void (*spoil)(const Database& database);
    const char* reason;  // how the outcome's message starts
  };
  const Case cases[] = {
      {"a folder where the file goes",
       [](const Database& database) { fs::create_directories(database.CharacterPath("ned") / "in the way"); },
       "cannot replace "},
      {"a file where the Characters folder goes",
       [](const Database& database) { Put(database.CharactersPath(), "not a folder"); }, "cannot create "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case put in the way, so each obstacle is tested alone.
    fs::remove_all(dataDir_ / "Database");
    const Database database(dataDir_);
    c.spoil(database);
    // What stands at the file's and the folder's places, which the failed write must leave so.
    const auto kinds = [&database] {
      // The error_code form reports a missing path as a file type instead of throwing. In the
      // second case nothing can exist below Characters, which is a plain file.
      std::error_code ignored;
      return std::pair(fs::status(database.CharactersPath(), ignored).type(),
                       fs::status(database.CharacterPath("ned"), ignored).type());
    };
    const auto before = kinds();
    CharacterWriter writer(Into(database));
    writer.Write("ned", "ned 1");
    writer.Flush();
    const std::vector<CharacterWriter::Outcome> outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].written);
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(outcomes[0].error.rfind(c.reason, 0), 0u) << outcomes[0].error;
    // The character's path begins with the folder's path, so one search fits both messages.
    EXPECT_NE(outcomes[0].error.find(database.CharactersPath().string()), std::string::npos) << outcomes[0].error;
    EXPECT_FALSE(writer.IsPending("ned"));
    EXPECT_EQ(kinds(), before);
  }
}

}  // namespace
}  // namespace vox
