// The data folder's lock: one holder at a time, in this process or another, and free again when
// its holder ends, whether it lets go or is killed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/persistence/DataFolderLock.h"
#include "game/persistence/Database.h"
#include "persistence/DataDirFixture.h"

namespace vox {
namespace {

class DataFolderLockTest : public test::DataDirFixture {
 protected:
  // The message of the DatabaseError a second lock gets, or "" when it was taken.
  std::string SecondLockRefusal() const {
    try {
      DataFolderLock second(dataDir_);
    } catch (const DatabaseError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnceReleased) {
  auto first = std::make_unique<DataFolderLock>(dataDir_ / "fresh");
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolderLock::Path(dataDir_ / "fresh")));
  EXPECT_EQ(DataFolderLock::Path(dataDir_), dataDir_ / "Database" / "server.lock");
  EXPECT_EQ(Contents(DataFolderLock::Path(dataDir_ / "fresh")), std::to_string(::getpid()) + "\n");

  auto lock = std::make_unique<DataFolderLock>(dataDir_);
  EXPECT_EQ(SecondLockRefusal(), "data folder in use by another server: " + dataDir_.string());
  lock.reset();
  EXPECT_EQ(SecondLockRefusal(), "");
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      DataFolderLock held(dataDir_);
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(1);
    }
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child could not take the lock";
  EXPECT_EQ(SecondLockRefusal(), "data folder in use by another server: " + dataDir_.string());

  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(SecondLockRefusal(), "");
}

TEST_F(DataFolderLockTest, ALockFileThatCannotBeOpenedIsReportedAsSuch) {
  std::filesystem::create_directories(DataFolderLock::Path(dataDir_));  // a folder in its place
  try {
    DataFolderLock lock(dataDir_);
    ADD_FAILURE() << "a folder in the lock file's place was taken as a lock";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("cannot open " + DataFolderLock::Path(dataDir_).string() + ": ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace vox
