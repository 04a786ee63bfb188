// Stored settings on a real folder: the file's exact text, values surviving a restart, and files
// that cannot be read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/StoredSettings.h"
#include "persistence/DataDirFixture.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

class StoredSettingsFile : public test::DataDirFixture {
 protected:
  void TearDown() override {
    settings.Reset();
    DataDirFixture::TearDown();
  }
  std::filesystem::path File() const { return dataDir_ / "settings.json"; }

  StoredSettings settings;
};

TEST_F(StoredSettingsFile, TheFileHoldsEveryValueAsAJsonObject) {
  settings.UseFile(File());
  settings.SetInt("WatchAb", 1);
  settings.SetInt("Volume", -7);
  EXPECT_EQ(Contents(File()), "{\n  \"Volume\": -7,\n  \"WatchAb\": 1\n}\n");
  // Nothing but the file is left behind by the atomic write.
  EXPECT_EQ(Entries(dataDir_), std::set<std::string>{"settings.json"});
}

TEST_F(StoredSettingsFile, ValuesSurviveARestart) {
  settings.UseFile(File());
  EXPECT_EQ(settings.GetInt("WatchAb", 0), 0);
  settings.SetInt("WatchAb", 1);

  StoredSettings restarted;
  restarted.UseFile(File());
  EXPECT_EQ(restarted.GetInt("WatchAb", 0), 1);
  EXPECT_EQ(restarted.GetInt("Other", 9), 9);
}

TEST_F(StoredSettingsFile, AnUnreadableFileGivesTheDefaultsWithAWarningAndIsReplacedOnlyOnAChange) {
  const std::vector<std::string> broken = {
      "{\"WatchAb\": 1",           // torn in the middle of a write
      std::string("\0\0\0\0", 4),  // a file of zeros after a crash
      "[1, 2]",
      "{\"WatchAb\": \"1\"}",
      "{\"WatchAb\": 1.5}",
      "{\"WatchAb\": 3000000000}",
      "",
  };
  for (const std::string& bytes : broken) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    Put(File(), bytes);
    test::LogCapture log;
    StoredSettings read;
    read.UseFile(File());
    EXPECT_EQ(read.GetInt("WatchAb", 0), 0);
    EXPECT_EQ(log.CountStartingWith("settings file " + File().string() + " is unreadable"), 1u);
    EXPECT_EQ(Contents(File()), bytes);
    read.SetInt("WatchAb", 1);
    EXPECT_EQ(Contents(File()), "{\n  \"WatchAb\": 1\n}\n");
  }
}

TEST_F(StoredSettingsFile, AFailedWriteIsAnErrorAndKeepsTheValueForTheRun) {
  settings.UseFile(dataDir_ / "missing-folder" / "settings.json");
  test::LogCapture log;
  settings.SetInt("WatchAb", 1);
  EXPECT_EQ(settings.GetInt("WatchAb", 0), 1);
  EXPECT_EQ(log.CountStartingWith("settings not saved: "), 1u);
}

}  // namespace
}  // namespace vox
