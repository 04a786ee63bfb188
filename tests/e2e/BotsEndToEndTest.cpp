// The real programs on 127.0.0.1: a dedicated voxsand server and voxsand-bots, read through the
// bots' JSON lines and the exit codes.
//
// Index:
//   [SECTION] the programs and their lines
//   [SECTION] logins
//   [SECTION] a character across two visits
//   [SECTION] mining, walking and building
//   [SECTION] exit codes
//   [SECTION] crafting
//   [SECTION] the world across a restart
//   [SECTION] the hostile scenario
//   [SECTION] load runs
//   [SECTION] without a display
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "game/persistence/WorldFile.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"
#include "game/world/WorldRegistry.h"
#include "support/Process.h"
#include "support/Pump.h"

namespace vox {
namespace {

// [SECTION] the programs and their lines

using namespace std::chrono_literals;
using test::Process;

const std::string kVoxsand = VOXSAND_BIN_DIR "/voxsand";
const std::string kBots = VOXSAND_BIN_DIR "/voxsand-bots";

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line));  // stdout holds JSON lines only
  }
  return lines;
}

std::vector<nlohmann::json> EventsOf(const std::vector<nlohmann::json>& lines, int bot) {
  std::vector<nlohmann::json> events;
  for (const auto& line : lines) {
    if (line.contains("bot") && line["bot"] == bot) events.push_back(line);
  }
  return events;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    port_ = test::FreeUdpPort();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::unique_ptr<Process> StartServer(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv{kVoxsand, "--dedicated", "--port", std::to_string(port_), "--data-dir",
                                  (dir_ / "data").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto server = std::make_unique<Process>(argv, dir_, "server");
    EXPECT_TRUE(server->WaitForStderr("server listening on UDP port", 10s)) << server->Stderr();
    return server;
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  std::filesystem::path dir_;
  uint16_t port_ = 0;
};

// [SECTION] logins

TEST_F(EndToEnd, BotsLogInAndBadNamesGetTheirPopup) {
  auto server = StartServer();
  Process good({kBots, "--connect", "127.0.0.1:" + std::to_string(port_), "--bots", "3", "--name", "Walker"}, dir_,
               "good");
  ASSERT_EQ(good.Wait(20s), 0) << good.Stderr();
  auto lines = JsonLines(good.Stdout());
  for (int bot = 0; bot < 3; ++bot) {
    auto events = EventsOf(lines, bot);
    ASSERT_EQ(events.size(), 3u) << good.Stdout();
    EXPECT_EQ(events[0]["event"], "connected");
    EXPECT_EQ(events[1]["event"], "login_ok");
    EXPECT_EQ(events[2]["event"], "disconnected");
  }
  const auto& summary = lines.back();
  EXPECT_EQ(summary["event"], "summary");
  EXPECT_EQ(summary["bots"], 3);
  EXPECT_EQ(summary["logged_in"], 3);
  EXPECT_EQ(summary["refused"], 0);
  EXPECT_EQ(summary["failed"], 0);
  EXPECT_TRUE(summary["login_ms_p50"].is_number());
  EXPECT_TRUE(summary["login_ms_p99"].is_number());

  Process bad({kBots, "--connect", "127.0.0.1:" + std::to_string(port_), "--name", "bad-name"}, dir_, "bad");
  ASSERT_EQ(bad.Wait(20s), 0) << bad.Stderr();
  auto badLines = JsonLines(bad.Stdout());
  auto events = EventsOf(badLines, 0);
  ASSERT_EQ(events.size(), 4u) << bad.Stdout();
  EXPECT_EQ(events[1], (nlohmann::json{{"t", events[1]["t"]}, {"bot", 0}, {"event", "popup"}, {"text", "invalid id"}, {"disconnect", true}}));
  EXPECT_EQ(events[2], (nlohmann::json{{"t", events[2]["t"]}, {"bot", 0}, {"event", "error"}, {"what", "refused"}}));
  EXPECT_EQ(events[3]["event"], "disconnected");
  EXPECT_EQ(badLines.back()["refused"], 1);
  EXPECT_EQ(badLines.back()["errors"], 1);
  EXPECT_EQ(badLines.back()["lost"], 0);  // refused before the login, not lost after it

  // A graceful stop on SIGTERM.
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0) << server->Stderr();
  EXPECT_NE(server->Stderr().find("server tick rate set to: 50 (1 / fixed physics step)"), std::string::npos);
}

TEST_F(EndToEnd, IdleBotsHoldTheirNamesUntilTheDuration) {
  auto server = StartServer();
  Process idle({kBots, "--connect", "127.0.0.1:" + std::to_string(port_), "--name", "Sitter", "--scenario", "idle",
                "--duration", "2"},
               dir_, "idle");
  ASSERT_TRUE(server->WaitForStderr("login successful: Sitter", 10s));
  Process twin({kBots, "--connect", "127.0.0.1:" + std::to_string(port_), "--name", "Sitter"}, dir_, "twin");
  ASSERT_EQ(twin.Wait(20s), 0);
  EXPECT_NE(twin.Stdout().find(R"("text":"already logged in")"), std::string::npos) << twin.Stdout();
  ASSERT_EQ(idle.Wait(20s), 0);
  auto events = EventsOf(JsonLines(idle.Stdout()), 0);
  ASSERT_GE(events.size(), 4u) << idle.Stdout();
  EXPECT_EQ(events[1]["event"], "login_ok");
  EXPECT_EQ(events[2]["event"], "spawned");
  EXPECT_EQ(events.back()["event"], "disconnected");
  EXPECT_GE(events.back()["t"].get<double>(), 2.0);
}

// [SECTION] chat

// A bot whispers with --say once its player is there; both print the line as their windows would
// show it, after the welcome lines, which print as information.
TEST_F(EndToEnd, BotsPrintTheChatLinesTheirWindowsWouldShow) {
  auto server = StartServer();
  const std::string address = "127.0.0.1:" + std::to_string(port_);
  Process bea({kBots, "--connect", address, "--name", "Bea", "--scenario", "idle", "--duration", "3"}, dir_, "bea");
  ASSERT_TRUE(server->WaitForStderr("login successful: Bea", 10s));
  Process al({kBots, "--connect", address, "--name", "Al", "--scenario", "idle", "--say", "/w Bea psst <b>now</b>",
              "--duration", "2"},
             dir_, "al");
  ASSERT_EQ(al.Wait(20s), 0) << al.Stderr();
  ASSERT_EQ(bea.Wait(20s), 0) << bea.Stderr();
  auto chatLines = [](const std::string& out) {
    std::vector<nlohmann::json> lines;
    bool spawned = false;
    for (const auto& event : EventsOf(JsonLines(out), 0)) {
      spawned = spawned || event["event"] == "spawned";
      if (event["event"] != "chat") continue;
      EXPECT_TRUE(spawned) << "a chat line before the spawn: " << event;
      lines.push_back({event["channel"], event["sender"], event["text"]});
    }
    return lines;
  };
  const std::vector<nlohmann::json> welcome = {
      {"info", "", "Just type a message here to chat!"},
      {"info", "", "  Use /w NAME to whisper a player"},
      {"info", "", "  Or click on a message to reply"},
      {"info", "Someone", "Are you there?"},
      {"info", "Someone", "Hello!"},
  };
  std::vector<nlohmann::json> alExpected = welcome;
  alExpected.push_back({"whisper_to", "Bea", "psst <b>now</b>"});
  std::vector<nlohmann::json> beaExpected = welcome;
  beaExpected.push_back({"whisper_from", "Al", "psst <b>now</b>"});
  EXPECT_EQ(chatLines(al.Stdout()), alExpected) << al.Stdout();
  EXPECT_EQ(chatLines(bea.Stdout()), beaExpected) << bea.Stdout();
}

// [SECTION] a character across two visits

// Applies a bot's list events to the inventory its spawned event showed.
nlohmann::json FinalInventory(const std::vector<nlohmann::json>& events) {
  nlohmann::json inventory;
  for (const auto& event : events) {
    if (event["event"] == "spawned") inventory = event["inventory"];
    if (event["event"] == "list" && event["list"] == "inventory") {
      inventory[event["index"].get<size_t>()] =
          event["name"].is_null() ? nlohmann::json(nullptr) : nlohmann::json{{"name", event["name"]}, {"amount", event["amount"]}};
    }
  }
  return inventory;
}

TEST_F(EndToEnd, ACharacterComesBackAsItWasLeft) {
  auto server = StartServer();
  const std::string address = "127.0.0.1:" + std::to_string(port_);
  Process shuffle({kBots, "--connect", address, "--name", "Keeper", "--scenario", "inventory", "--duration", "3"}, dir_,
                  "shuffle");
  ASSERT_EQ(shuffle.Wait(20s), 0) << shuffle.Stderr();
  auto first = EventsOf(JsonLines(shuffle.Stdout()), 0);
  size_t changes = std::count_if(first.begin(), first.end(), [](const auto& e) { return e["event"] == "list"; });
  EXPECT_GT(changes, 0u) << shuffle.Stdout();
  ASSERT_TRUE(server->WaitForStderr("saved:Keeper", 10s));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "Database" / "Characters" / "Keeper"));

  Process back({kBots, "--connect", address, "--name", "Keeper", "--scenario", "idle", "--duration", "1"}, dir_, "back");
  ASSERT_EQ(back.Wait(20s), 0);
  auto second = EventsOf(JsonLines(back.Stdout()), 0);
  auto spawned = std::find_if(second.begin(), second.end(), [](const auto& e) { return e["event"] == "spawned"; });
  ASSERT_NE(spawned, second.end()) << back.Stdout();
  EXPECT_EQ((*spawned)["inventory"], FinalInventory(first));
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
}

// [SECTION] mining, walking and building

// The complete lines printed so far: the one being written is left for the next look.
std::vector<nlohmann::json> CompleteJsonLines(std::string text) {
  text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  return JsonLines(text);
}

// Waits until bot 0's events so far satisfy `done`; false after the deadline.
bool WaitForEvents(const Process& bots, std::chrono::milliseconds deadline,
                   const std::function<bool(const std::vector<nlohmann::json>&)>& done) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (done(EventsOf(CompleteJsonLines(bots.Stdout()), 0))) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

int64_t TotalOf(const nlohmann::json& inventory, const std::string& name) {
  int64_t total = 0;
  for (const auto& slot : inventory) {
    if (!slot.is_null() && slot["name"] == name) total += slot["amount"].get<int64_t>();
  }
  return total;
}

const nlohmann::json* FirstEvent(const std::vector<nlohmann::json>& events, const std::string& name) {
  auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e["event"] == name; });
  return it == events.end() ? nullptr : &*it;
}

TEST_F(EndToEnd, AMinerBreaksTheVoxelAheadAndPicksUpWhatItDrops) {
  auto server = StartServer();
  Process miner({kBots, "--connect", Address(), "--name", "Digger", "--scenario", "mine", "--duration", "60"}, dir_,
                "miner");
  // Done when a voxel was mined and the inventory holds more of its item than at the spawn. The
  // voxel templates drop the item named after their kind: VoxelGrass drops Grass.
  auto pickedUp = [](const std::vector<nlohmann::json>& events) {
    const nlohmann::json* spawned = FirstEvent(events, "spawned");
    const nlohmann::json* mined = FirstEvent(events, "mined");
    if (spawned == nullptr || mined == nullptr) return false;
    const std::string item = (*mined)["tag"].get<std::string>().substr(std::string("Voxel").size());
    return TotalOf(FinalInventory(events), item) > TotalOf((*spawned)["inventory"], item);
  };
  ASSERT_TRUE(WaitForEvents(miner, 30s, pickedUp)) << miner.Stdout() << miner.Stderr();
  auto events = EventsOf(CompleteJsonLines(miner.Stdout()), 0);
  const nlohmann::json& mined = *FirstEvent(events, "mined");
  EXPECT_GT(mined["cell"][1].get<int>(), 19) << mined;  // never the bottom layer
  EXPECT_NE(mined["tag"], "VoxelWater") << mined;
  const nlohmann::json* picked = FirstEvent(events, "picked");
  ASSERT_NE(picked, nullptr) << miner.Stdout();
  EXPECT_EQ((*picked)["name"], mined["tag"].get<std::string>().substr(5));
  miner.Signal(SIGTERM);
  miner.Wait(10s);
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
}

TEST_F(EndToEnd, WalkersAndBuildersActThroughTheServer) {
  // Debug lines carry the server's refusals of implausible moves.
  auto server = StartServer({"--log-level", "debug"});
  struct Row {
    std::string scenario;
    std::function<void(const std::vector<nlohmann::json>& events)> check;
  };
  const Row rows[] = {
      {"walk",
       [&](const std::vector<nlohmann::json>& events) {
         const nlohmann::json* spawned = FirstEvent(events, "spawned");
         ASSERT_NE(spawned, nullptr);
         size_t reports = std::count_if(events.begin(), events.end(), [](const auto& e) {
           return e["event"] == "voxels" && e["count"].template get<int>() > 0;
         });
         EXPECT_GE(reports, 3u);  // once a second over 5 s, each with the voxels in view
         // The server kept the moves: the character comes back where it walked to, on a voxel's
         // top face, and at most a few moves were refused on the way.
         Process back({kBots, "--connect", Address(), "--name", "Runner_walk", "--scenario", "idle", "--duration",
                       "1"},
                      dir_, "back");
         ASSERT_EQ(back.Wait(20s), 0);
         const auto backEvents = EventsOf(JsonLines(back.Stdout()), 0);
         const nlohmann::json* there = FirstEvent(backEvents, "spawned");
         ASSERT_NE(there, nullptr) << back.Stdout();
         const auto& from = (*spawned)["position"];
         const auto& to = (*there)["position"];
         EXPECT_GT(std::hypot(to[0].get<double>() - from[0].get<double>(), to[2].get<double>() - from[2].get<double>()),
                   5.0)
             << from << " " << to;
         const double feet = to[1].get<double>() - 0.5;
         EXPECT_EQ(feet, std::round(feet)) << to;
         size_t refused = 0;
         const std::string log = server->Stderr();
         for (size_t at = log.find("Runner_walk: move from"); at != std::string::npos;
              at = log.find("Runner_walk: move from", at + 1)) {
           ++refused;
         }
         EXPECT_LE(refused, 3u) << log;
       }},
      {"build",
       [&](const std::vector<nlohmann::json>& events) {
         const nlohmann::json* placed = FirstEvent(events, "placed");
         ASSERT_NE(placed, nullptr);
         EXPECT_EQ((*placed)["cell"].size(), 3u);
         // The block came out of the inventory: the default single Stone of toolbar slot 0.
         EXPECT_EQ(TotalOf(FinalInventory(events), "Stone"), 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scenario);
    Process bots({kBots, "--connect", Address(), "--name", "Runner_" + row.scenario, "--scenario", row.scenario,
                  "--duration", "5"},
                 dir_, row.scenario);
    ASSERT_EQ(bots.Wait(30s), 0) << bots.Stderr();
    EXPECT_EQ(bots.Stderr(), "");  // no warning from the game's client code
    row.check(EventsOf(JsonLines(bots.Stdout()), 0));
  }
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
}

// [SECTION] exit codes

TEST_F(EndToEnd, ExitCodesForNoServerBadFlagsAndBusyPort) {
  Process nowhere({kBots, "--connect", "127.0.0.1:" + std::to_string(port_)}, dir_, "nowhere");
  ASSERT_EQ(nowhere.Wait(30s), 1);
  EXPECT_NE(nowhere.Stdout().find(R"("event":"connect_failed")"), std::string::npos) << nowhere.Stdout();
  EXPECT_NE(nowhere.Stdout().find(R"("event":"error","what":"connect_failed")"), std::string::npos) << nowhere.Stdout();
  EXPECT_EQ(JsonLines(nowhere.Stdout()).back()["errors"], 1);

  struct Case {
    std::vector<std::string> argv;
    std::string message;
  };
  const std::string dataDir = (dir_ / "data").string();
  const Case cases[] = {
      {{kBots, "--bots", "2"}, "--connect is required"},
      {{kBots, "--connect", "127.0.0.1", "--scenario", "dance"}, "dance"},
      {{kBots, "--connect", "127.0.0.1:99999"}, "bad --connect"},
      {{kBots, "--move-characters", dataDir}, "needs --spread"},
      {{kBots, "--connect", "127.0.0.1", "--first", "2", "--bots", "2", "--total", "3"}, "more than --total"},
      {{kVoxsand, "--dedicated", "--frobnicate"}, "frobnicate"},
      {{kVoxsand, "--dedicated", "--set", "charNameMaxLength=long", "--data-dir", dataDir}, "bad value for NetworkManagerSandbox.charNameMaxLength"},
      {{kVoxsand, "--dedicated", "--set", "noSuchKey=1", "--data-dir", dataDir}, "unknown tuning key: noSuchKey"},
      {{kVoxsand, "--dedicated", "--port", "0"}, "--port"},
      {{kVoxsand, "--host", "--dedicated"}, "exclude each other"},
  };
  int index = 0;
  for (const auto& c : cases) {
    Process process(c.argv, dir_, "flags" + std::to_string(index++));
    EXPECT_EQ(process.Wait(10s), 2) << c.message;
    EXPECT_NE(process.Stderr().find(c.message), std::string::npos) << process.Stderr();
    EXPECT_EQ(process.Stdout().find('{'), std::string::npos);  // nothing started, no JSON
  }

  auto server = StartServer();
  Process second({kVoxsand, "--dedicated", "--port", std::to_string(port_), "--data-dir", dataDir}, dir_, "second");
  EXPECT_EQ(second.Wait(10s), 2);
  EXPECT_NE(second.Stderr().find("in use"), std::string::npos) << second.Stderr();
}

// [SECTION] crafting

TEST_F(EndToEnd, ACrafterMinesFourOfAKindAndCraftsThem) {
  auto server = StartServer();
  Process crafter({kBots, "--connect", Address(), "--name", "Smith", "--scenario", "craft", "--duration", "60"}, dir_,
                  "crafter");
  ASSERT_TRUE(WaitForEvents(crafter, 45s, [](const auto& events) { return FirstEvent(events, "crafted") != nullptr; }))
      << crafter.Stdout() << crafter.Stderr();
  const nlohmann::json crafted = *FirstEvent(EventsOf(CompleteJsonLines(crafter.Stdout()), 0), "crafted");
  EXPECT_FALSE(crafted["name"].get<std::string>().empty());
  crafter.Signal(SIGTERM);
  crafter.Wait(10s);
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
}

// [SECTION] the world across a restart

// The world survives the server: a bot digs, the server stops gracefully and writes the hole into
// world.bin, and a restarted server serves the world with the hole in it.
TEST_F(EndToEnd, AHoleDugBeforeAStopIsStillThereAfterARestart) {
  auto server = StartServer();
  Process miner({kBots, "--connect", Address(), "--name", "Digger", "--scenario", "mine", "--duration", "60"}, dir_,
                "miner");
  ASSERT_TRUE(WaitForEvents(miner, 30s, [](const auto& events) { return FirstEvent(events, "mined") != nullptr; }))
      << miner.Stdout() << miner.Stderr();
  const nlohmann::json cell = (*FirstEvent(EventsOf(CompleteJsonLines(miner.Stdout()), 0), "mined"))["cell"];
  server->Signal(SIGTERM);
  ASSERT_EQ(server->Wait(10s), 0) << server->Stderr();
  EXPECT_NE(server->Stderr().find("saved game world"), std::string::npos);
  miner.Signal(SIGTERM);
  miner.Wait(10s);

  // The file holds the hole as an "Air" entry.
  const auto worldFile = dir_ / "data" / "Database" / "world.bin";
  std::ifstream in(worldFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  bool hole = false;
  WorldFile::Read(bytes, [](const WorldHeader&, int32_t) {},
                  [&](std::string_view tag, int32_t x, int32_t y, int32_t z) {
                    hole = hole || (tag == "Air" && nlohmann::json::array({x, y, z}) == cell);
                  });
  EXPECT_TRUE(hole) << cell;

  // Restarted, the server loads the change and a client standing there sees no voxel in the cell.
  auto again = StartServer();
  EXPECT_TRUE(again->WaitForStderr("loaded world", 10s)) << again->Stderr();
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  Scene scene;
  scene.tuning = &tuning;
  NetworkManagerSandbox& client = CreateSessionObjects(scene, (dir_ / "client").string());
  client.id = "Digger";
  client.networkAddress = Address();
  ASSERT_TRUE(client.StartClient());
  const CellKey dug{cell[0].get<int32_t>(), cell[1].get<int32_t>(), cell[2].get<int32_t>()};
  WorldRegistry& seen = WorldRegistry::Of(scene);
  auto columnSeen = [&] {
    for (int32_t y = 19; y < dug.y; ++y) {
      if (seen.VoxelAt(CellKey{dug.x, y, dug.z}) != nullptr) return true;
    }
    return false;
  };
  ASSERT_TRUE(test::PumpUntil([&] { scene.RunFrame(0.02); }, columnSeen, 10s));
  EXPECT_EQ(seen.VoxelAt(dug), nullptr);
  client.StopClient();
  again->Signal(SIGTERM);
  EXPECT_EQ(again->Wait(10s), 0);
}

// [SECTION] the hostile scenario

// The hostile scenario, as a person would run it: one bot for `duration` seconds against the
// test's server. Checks what holds whatever the server does: the run ends by the duration plus
// 10 s with exit code 0, and stdout holds JSON lines only (JsonLines throws on anything else),
// the last one the summary. Returns the lines.
std::vector<nlohmann::json> RunHostile(const std::string& address, const std::filesystem::path& dir, int duration) {
  const auto start = std::chrono::steady_clock::now();
  Process hostile({kBots, "--connect", address, "--name", "Raider", "--scenario", "hostile", "--bots", "1",
                   "--duration", std::to_string(duration)},
                  dir, "hostile");
  const std::optional<int> code = hostile.Wait(std::chrono::seconds(duration + 10));
  EXPECT_EQ(code, 0) << hostile.Stderr();
  EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::seconds(duration + 10));
  std::vector<nlohmann::json> lines;
  EXPECT_NO_THROW(lines = JsonLines(hostile.Stdout())) << hostile.Stdout();
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) {
    EXPECT_EQ(lines.back()["event"], "summary") << lines.back();
  }
  return lines;
}

// The attack lines of one kind.
std::vector<nlohmann::json> AttacksOf(const std::vector<nlohmann::json>& lines, const std::string& kind) {
  std::vector<nlohmann::json> attacks;
  for (const auto& line : lines) {
    if (line["event"] == "attack" && line["kind"] == kind) attacks.push_back(line);
  }
  return attacks;
}

TEST_F(EndToEnd, TheHostileScenarioAttacksAndEndsInTimeWithJsonLinesOnly) {
  auto server = StartServer();
  const auto lines = RunHostile(Address(), dir_, 3);
  for (const auto& line : lines) {
    ASSERT_TRUE(line.is_object() && line["t"].is_number() && line["event"].is_string()) << line;
    if (line["event"] != "summary") {
      EXPECT_EQ(line["bot"], 0) << line;
    }
  }
  // Within 3 s: the first flood went out whole, the player made its first move into the ground,
  // and the silent connections were open at the end.
  const auto floods = AttacksOf(lines, "flood_ready");
  ASSERT_FALSE(floods.empty()) << server->Stderr();
  EXPECT_EQ(floods[0]["bytes"], 8 << 20);
  EXPECT_EQ(floods[0]["frames"], 2 << 20);
  EXPECT_EQ(floods[0]["login"], false);
  const auto sinks = AttacksOf(lines, "sink");
  ASSERT_FALSE(sinks.empty());
  EXPECT_EQ(sinks[0]["offset"], nlohmann::json::array({0.0, -10.0, 0.0}));
  EXPECT_TRUE(sinks[0]["corrected"].is_boolean());
  const auto silent = AttacksOf(lines, "silent");
  ASSERT_FALSE(silent.empty());
  EXPECT_GT(silent.back()["open"].get<int>() + silent.back()["connecting"].get<int>(), 0) << silent.back();
  EXPECT_EQ(lines.back()["bots"], 1);
  EXPECT_EQ(lines.back()["logged_in"], 1);
  // Whatever the attack did to it, the server did not crash.
  EXPECT_FALSE(server->Wait(100ms).has_value()) << server->Stderr();
}

// A hostile bot whose server goes away comes back when a server is there again: the stop drops
// its session ("dropped"), the attempts while no server runs fail, and it logs in and gets its
// player again on the restarted server.
TEST_F(EndToEnd, AHostileBotThatIsDroppedConnectsAgainAndGoesOn) {
  auto server = StartServer();
  Process hostile({kBots, "--connect", Address(), "--name", "Raider", "--scenario", "hostile", "--duration", "10",
                   "--silent-connections", "0"},
                  dir_, "hostile");
  auto spawns = [](int count) {
    return [count](const std::vector<nlohmann::json>& events) {
      return std::count_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "spawned"; }) >= count;
    };
  };
  ASSERT_TRUE(WaitForEvents(hostile, 10s, spawns(1))) << hostile.Stdout();
  server->Signal(SIGTERM);
  ASSERT_EQ(server->Wait(20s), 0) << server->Stderr();
  std::this_thread::sleep_for(1500ms);  // an attempt or two with no server
  auto again = StartServer();
  ASSERT_TRUE(WaitForEvents(hostile, 15s, spawns(2))) << hostile.Stdout();
  ASSERT_EQ(hostile.Wait(20s), 0) << hostile.Stderr();
  const auto events = EventsOf(JsonLines(hostile.Stdout()), 0);
  // The attacks' own connections may be dropped too (the server closes abusive ones); the
  // session's drop is the stop.
  const bool sessionDropped = std::any_of(events.begin(), events.end(), [](const nlohmann::json& e) {
    return e["event"] == "dropped" && e["connection"] == "session";
  });
  EXPECT_TRUE(sessionDropped) << hostile.Stdout();
  EXPECT_EQ(events.back()["event"], "disconnected");  // the leave at the end, after going on
}

// The server holds under attack: no flood stalls it past a client's connection timeout, so a
// visitor who comes after the attackers still logs in.
TEST_F(EndToEnd, AfterTheHostileScenarioTheServerStillLogsAPlayerIn) {
  auto server = StartServer();
  RunHostile(Address(), dir_, 3);
  ASSERT_FALSE(server->Wait(100ms).has_value()) << server->Stderr();
  Process visitor({kBots, "--connect", Address(), "--name", "Visitor"}, dir_, "visitor");
  ASSERT_EQ(visitor.Wait(20s), 0) << visitor.Stdout() << visitor.Stderr();
  const auto events = EventsOf(JsonLines(visitor.Stdout()), 0);
  EXPECT_NE(FirstEvent(events, "login_ok"), nullptr) << visitor.Stdout();
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(20s), 0) << server->Stderr();
}

// [SECTION] load runs

// The spread-out mixed run as the load test makes it: the bots log in once, their characters are
// moved to the grid over the square, and the run that follows starts each player at its point,
// connects the bots at the ramp's pace and prints their traffic once a second.
TEST_F(EndToEnd, MixedBotsStartAtTheirSpreadPointsRampUpAndReportTheirTraffic) {
  const std::string dataDir = (dir_ / "data").string();
  const std::vector<std::string> move{kBots, "--move-characters", dataDir, "--spread", "120", "--bots", "3",
                                      "--name", "Spread"};
  {
    Process early(move, dir_, "early");
    EXPECT_EQ(early.Wait(10s), 1);  // nobody has logged in yet: nothing to move
    EXPECT_NE(early.Stderr().find("no character Spread0"), std::string::npos) << early.Stderr();
  }
  {
    auto server = StartServer();
    Process first({kBots, "--connect", Address(), "--bots", "3", "--name", "Spread"}, dir_, "first");
    ASSERT_EQ(first.Wait(20s), 0) << first.Stderr();
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10s), 0);
  }
  Process moved(move, dir_, "move");
  ASSERT_EQ(moved.Wait(10s), 0) << moved.Stderr();

  auto server = StartServer({"--log-level", "debug"});
  Process bots({kBots, "--connect", Address(), "--bots", "3", "--name", "Spread", "--scenario", "mixed", "--ramp",
                "4", "--duration", "5"},
               dir_, "mixed");
  ASSERT_EQ(bots.Wait(30s), 0) << bots.Stderr();
  const auto lines = JsonLines(bots.Stdout());
  // Two cells a side of 60 units: the cells' middles, 50 being two above the highest ground.
  const double expected[3][3] = {{-30.0, 50.0, -30.0}, {30.0, 50.0, -30.0}, {-30.0, 50.0, 30.0}};
  size_t statsLines = 0;
  for (int bot = 0; bot < 3; ++bot) {
    SCOPED_TRACE(bot);
    const auto events = EventsOf(lines, bot);
    const nlohmann::json* spawned = FirstEvent(events, "spawned");
    ASSERT_NE(spawned, nullptr) << bots.Stdout();
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ((*spawned)["position"][axis], expected[bot][axis]) << *spawned;
    const nlohmann::json* connected = FirstEvent(events, "connected");
    ASSERT_NE(connected, nullptr);
    EXPECT_GE((*connected)["t"].get<double>(), bot / 4.0);  // four a second
    EXPECT_NE(FirstEvent(events, "turn"), nullptr);
    EXPECT_EQ(FirstEvent(events, "error"), nullptr) << *FirstEvent(events, "error");
    std::vector<nlohmann::json> stats;
    std::copy_if(events.begin(), events.end(), std::back_inserter(stats),
                 [](const nlohmann::json& e) { return e["event"] == "stats"; });
    EXPECT_GE(stats.size(), 3u);  // once a second from the spawn on
    for (const auto& line : stats) {
      EXPECT_GE(line["observed"].get<double>(), 1.0) << line;  // its own player at least
      EXPECT_GE(line["bytes_in_per_s"].get<double>(), 0.0) << line;
      EXPECT_GE(line["bytes_out_per_s"].get<double>(), 0.0) << line;
      EXPECT_GE(line["rtt_ms"].get<double>(), 0.0) << line;
    }
    ASSERT_FALSE(stats.empty());
    EXPECT_GT(stats.front()["bytes_in_per_s"].get<double>(), 0.0);  // the world in view arrived
    statsLines += stats.size();
  }
  const nlohmann::json& summary = lines.back();
  EXPECT_EQ(summary["logged_in"], 3);
  EXPECT_EQ(summary["lost"], 0);
  EXPECT_EQ(summary["errors"], 0);
  EXPECT_EQ(summary["stats_lines"], statsLines);
  for (const char* figure : {"rtt_ms", "bytes_in_per_s", "bytes_out_per_s", "observed"}) {
    SCOPED_TRACE(figure);
    const std::string name = figure;
    ASSERT_TRUE(summary[name + "_p50"].is_number()) << summary;
    EXPECT_LE(summary[name + "_p50"].get<double>(), summary[name + "_p99"].get<double>()) << summary;
  }
  // The bots moved within the server's limits: at most a few of their moves were refused.
  size_t refused = 0;
  const std::string log = server->Stderr();
  for (size_t at = log.find(": move from"); at != std::string::npos; at = log.find(": move from", at + 1)) ++refused;
  EXPECT_LE(refused, 6u) << log;
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
}

// A connection the server ends while the bot stays is a lost one: an error, counted apart from
// the bots that left when the run was over.
TEST_F(EndToEnd, ABotWhoseServerGoesAwayCountsItsConnectionAsLost) {
  auto server = StartServer();
  Process bot({kBots, "--connect", Address(), "--name", "Stayer", "--scenario", "idle", "--duration", "20"}, dir_,
              "stayer");
  ASSERT_TRUE(server->WaitForStderr("login successful: Stayer", 10s));
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0);
  ASSERT_EQ(bot.Wait(15s), 0) << bot.Stderr();
  const auto lines = JsonLines(bot.Stdout());
  const auto events = EventsOf(lines, 0);
  const nlohmann::json* error = FirstEvent(events, "error");
  ASSERT_NE(error, nullptr) << bot.Stdout();
  EXPECT_EQ((*error)["what"], "lost");
  EXPECT_EQ(lines.back()["lost"], 1);
  EXPECT_EQ(lines.back()["errors"], 1);
  EXPECT_FALSE(lines.back().contains("stats_lines"));  // no stats outside scenario mixed unless asked
}

// [SECTION] without a display

TEST_F(EndToEnd, WithoutADisplayTheProgramBecomesADedicatedServer) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Process server({kVoxsand, "--port", std::to_string(port_), "--data-dir", (dir_ / "data").string()}, dir_, "auto");
  ASSERT_TRUE(server.WaitForStderr("headless mode detected, starting dedicated server", 10s)) << server.Stderr();
  server.Signal(SIGINT);
  EXPECT_EQ(server.Wait(10s), 0);
}

}  // namespace
}  // namespace vox
