// The server's files around a login: the data folder serves one server at a time, a character
// file with a value no play can make is refused and kept, a player whose object cannot be sent
// hears of it, a failed save is not reported as saved, and a Characters folder that cannot be
// searched costs one login, never the server.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFile.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/DataFolderLock.h"
#include "game/persistence/Database.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AdmissionTest : public SessionFixture {
 protected:
  fs::path CharacterFilePath(const std::string& name) const { return dataDir_ / "Database" / "Characters" / name; }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The file of a character the server made: logged in once and left again.
  CharacterRecord MadeByTheServer(const std::string& name) {
    Peer& client = Client(name);
    EXPECT_TRUE(PumpUntil([&] { return client.Local() != nullptr; }));
    client.session->StopClient();
    EXPECT_TRUE(PumpUntil([&] { return PlayerObject(name) == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return server_.session->PendingSaves() == 0; }));  // the file is written
    return CharacterFile::Read(Contents(CharacterFilePath(name)));
  }

  // Logs in with a character whose file the server must refuse, and checks what a refused file
  // gives: the popup, the file as it was, no player object, and one error line that names the
  // file and, after it, the value.
  void ExpectRefused(const std::string& name, const std::string& value) {
    const std::string before = Contents(CharacterFilePath(name));
    Peer& client = Client(name);
    // A big file takes a while to read, most of all in the sanitizer build.
    ASSERT_TRUE(test::PumpUntil([this] { Frame(); }, [&] { return !client.session->IsClientActive(); }, 30s)) << name;
    EXPECT_EQ(client.popup->text, "AddPlayer: failed to load or create;\nDisconnected.") << name;
    EXPECT_EQ(Contents(CharacterFilePath(name)), before) << name;
    EXPECT_EQ(PlayerObject(name), nullptr) << name;
    EXPECT_EQ(client.Local(), nullptr) << name;
    const std::string prefix = "character file " + CharacterFilePath(name).string() + " cannot be read, left as it is: ";
    EXPECT_EQ(log_.CountStartingWith(prefix), 1u) << name;
    for (const std::string& line : log_.Lines()) {
      if (line.rfind(prefix, 0) == 0) {
        EXPECT_NE(line.find(value, prefix.size()), std::string::npos) << line;
      }
    }
    EXPECT_TRUE(server_.session->IsServerActive());
  }
};

TEST_F(AdmissionTest, ADataFolderServesOneServerAtATime) {
  Peer second = MakePeer();
  second.session->networkPort = 0;
  const std::string refusal = "data folder in use by another server: " + dataDir_.string();
  // Leftovers of interrupted saves stay while another server may still be writing them.
  const fs::path world = dataDir_ / "Database" / TemporaryFileName("world.bin", 99, 0);
  const fs::path character = dataDir_ / "Database" / "Characters" / TemporaryFileName("nia", 99, 1);
  Put(world, "half a world");
  Put(character, "half a character");

  EXPECT_FALSE(second.session->StartServer());
  EXPECT_EQ(second.session->LastError(), refusal);
  EXPECT_FALSE(second.session->IsServerActive());
  EXPECT_FALSE(second.session->StartHost());  // a host too, and the window shows the same reason
  EXPECT_EQ(second.session->LastError(), refusal);
  EXPECT_FALSE(second.session->IsClientActive());
  EXPECT_TRUE(fs::exists(world));
  EXPECT_TRUE(fs::exists(character));
  EXPECT_TRUE(server_.session->IsServerActive());

  server_.session->StopServer();
  ASSERT_TRUE(second.session->StartServer()) << second.session->LastError();
  EXPECT_FALSE(fs::exists(world));
  EXPECT_FALSE(fs::exists(character));
  EXPECT_EQ(log_.Count("removed the temporary file of an interrupted save: " + world.string()), 1u);
  EXPECT_EQ(log_.Count("removed the temporary file of an interrupted save: " + character.string()), 1u);
  // The first one cannot come back while the second runs.
  EXPECT_FALSE(server_.session->StartServer());
  EXPECT_EQ(server_.session->LastError(), refusal);
  second.session->StopServer();
  EXPECT_TRUE(server_.session->StartServer()) << server_.session->LastError();
}

TEST_F(AdmissionTest, ACharacterFileWithAValueNoPlayCanMakeIsRefusedAndLeftAlone) {
  const CharacterRecord made = MadeByTheServer("maker");
  ASSERT_FALSE(made.inventory.empty());
  struct Case {
    std::string name;
    std::function<void(CharacterRecord&)> change;
    std::string value;  // what the error line names
  };
  const Case cases[] = {
      {"lowest", [](CharacterRecord& r) { r.inventory[0] = {"Stone", true, std::numeric_limits<int32_t>::min()}; },
       "\"Stone\" amount -2147483648 is outside 1..64"},
      {"none", [](CharacterRecord& r) { r.inventory[0] = {"Stone", true, 0}; }, "\"Stone\" amount 0 is outside 1..64"},
      {"overstacked", [](CharacterRecord& r) { r.craftingItems.back() = {"Stone", true, 65}; },
       "craftingItems slot"},
      {"lost", [](CharacterRecord& r) { r.position.x = std::numeric_limits<float>::quiet_NaN(); }, "position x NaN"},
      {"far", [](CharacterRecord& r) { r.position.z = 2.0e6f; }, "position z 2000000 is outside"},
      {"sunk", [](CharacterRecord& r) { r.position.y = -5000.0f; }, "position y -5000 is outside -1000..10000"},
      {"hoard", [](CharacterRecord& r) { r.inventory.assign(200000, Item{"Stone", true, 1}); },
       "inventory holds 200000 slots, more than 4096"},
  };
  for (const Case& c : cases) {
    CharacterRecord record = made;
    c.change(record);
    Put(CharacterFilePath(c.name), CharacterFile::Write(record));
    ExpectRefused(c.name, c.value);
  }
  // The file the server made itself still loads.
  Peer& again = Client("maker");
  EXPECT_TRUE(PumpUntil([&] { return again.Local() != nullptr; }));
}

TEST_F(AdmissionTest, ACharacterSavedInsideTheGroundStartsOnItsSurface) {
  // A save by a server that let moves into voxels through: 10 units down, under the bottom layer.
  CharacterRecord record = MadeByTheServer("mole");
  const glm::vec3 surface = record.position;
  record.position.y = surface.y - 10.0f;
  Put(CharacterFilePath("mole"), CharacterFile::Write(record));

  Peer& client = Client("mole");
  ASSERT_TRUE(PumpUntil([&] { return client.Local() != nullptr; }));
  Player* player = PlayerObject("mole");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Object().transform.position, surface);
  EXPECT_EQ(log_.CountStartingWith("mole was saved inside the solid voxel at ("), 1u);
  // From there it moves as anyone does.
  client.Local()->transform.position = surface + glm::vec3(0.5f, 0.0f, 0.0f);
  ASSERT_TRUE(PumpUntil([&] { return player->Object().transform.position.x == surface.x + 0.5f; }));
}

TEST_F(AdmissionTest, APlayerWhoseObjectCannotBeSentGetsThePopup) {
  tuning_.Set("maxListSlots", "100000");  // the file's check lets it through: the spawn cannot
  CharacterRecord record = MadeByTheServer("hoarder");
  record.inventory.assign(20000, Item{"Stone", true, 64});
  Put(CharacterFilePath("hoarder"), CharacterFile::Write(record));
  const std::string before = Contents(CharacterFilePath("hoarder"));
  const size_t savesBefore = log_.Count("saved:hoarder");  // of its first visit

  Peer& client = Client("hoarder");
  ASSERT_TRUE(test::PumpUntil([this] { Frame(); }, [&] { return !client.session->IsClientActive(); }, 30s));
  EXPECT_EQ(client.popup->text, "AddPlayer: failed to load or create;\nDisconnected.");
  EXPECT_EQ(log_.Count("the player object of hoarder cannot be sent to its owner"), 1u);
  EXPECT_EQ(PlayerObject("hoarder"), nullptr);
  PumpFor(5);
  EXPECT_EQ(Contents(CharacterFilePath("hoarder")), before);  // never saved back
  EXPECT_EQ(log_.Count("saved:hoarder"), savesBefore);

  Peer& other = Client("other");
  EXPECT_TRUE(PumpUntil([&] { return other.Local() != nullptr; }));
}

TEST_F(AdmissionTest, AFailedSaveOnLeavingIsAnErrorNotSaved) {
  Peer& client = Client("ned");
  ASSERT_TRUE(PumpUntil([&] { return client.Local() != nullptr; }));
  // The new character's file is written off the main loop: it must be there before it is swapped.
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(CharacterFilePath("ned")) && server_.session->PendingSaves() == 0; }));
  // A folder where the file is: the save's rename fails, for root too.
  fs::remove(CharacterFilePath("ned"));
  Put(CharacterFilePath("ned") / "in the way", "");
  client.session->StopClient();
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("ned") == nullptr; }));
  // The write runs off the main loop: its failure is reported once it has ended.
  ASSERT_TRUE(PumpUntil([&] { return server_.session->PendingSaves() == 0; }));
  EXPECT_EQ(log_.Count("saved:ned"), 0u);
  EXPECT_EQ(log_.CountStartingWith("character ned could not be saved: cannot replace "), 1u);
  EXPECT_TRUE(fs::is_directory(CharacterFilePath("ned")));

  // A save that works still says so.
  Peer& other = Client("ola");
  ASSERT_TRUE(PumpUntil([&] { return other.Local() != nullptr; }));
  other.session->StopClient();
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("ola") == nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return server_.session->PendingSaves() == 0; }));
  EXPECT_EQ(log_.Count("saved:ola"), 1u);
}

TEST_F(AdmissionTest, ACharactersFolderThatCannotBeSearchedCostsOnlyThatLogin) {
  Peer& first = Client("olga");
  ASSERT_TRUE(PumpUntil([&] { return first.Local() != nullptr; }));
  const fs::path folder = dataDir_ / "Database" / "Characters";
  // The new character's file is written off the main loop, soon after.
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(folder / "olga"); }));
  // A symbolic link to itself where the folder was: every look into it fails with ELOOP.
  fs::rename(folder, dataDir_ / "Database" / "Characters.kept");
  fs::create_symlink("Characters", folder);

  Peer& second = Client("pia");
  ASSERT_TRUE(PumpUntil([&] { return !second.session->IsClientActive(); }));
  EXPECT_EQ(second.popup->text, "AddPlayer: failed to load or create;\nDisconnected.");
  EXPECT_EQ(log_.CountStartingWith("character pia cannot be loaded or created: cannot look for " +
                                   (folder / "pia").string() + ": "),
            1u);
  PumpFor(5);
  EXPECT_TRUE(server_.session->IsServerActive());
  EXPECT_TRUE(first.session->Client().Connected());
  EXPECT_NE(PlayerObject("olga"), nullptr);
}

}  // namespace
}  // namespace vox
