// The real programs on 127.0.0.1: a dedicated voxsand server and voxsand-bots, read through the
// bots' JSON lines and the exit codes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace vox {
namespace {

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

  std::unique_ptr<Process> StartServer() {
    auto server = std::make_unique<Process>(
        std::vector<std::string>{kVoxsand, "--dedicated", "--port", std::to_string(port_), "--data-dir",
                                 (dir_ / "data").string()},
        dir_, "server");
    EXPECT_TRUE(server->WaitForStderr("server listening on UDP port", 10s)) << server->Stderr();
    return server;
  }

  std::filesystem::path dir_;
  uint16_t port_ = 0;
};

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
  ASSERT_EQ(events.size(), 3u) << bad.Stdout();
  EXPECT_EQ(events[1], (nlohmann::json{{"t", events[1]["t"]}, {"bot", 0}, {"event", "popup"}, {"text", "invalid id"}, {"disconnect", true}}));
  EXPECT_EQ(events[2]["event"], "disconnected");
  EXPECT_EQ(badLines.back()["refused"], 1);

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

TEST_F(EndToEnd, ExitCodesForNoServerBadFlagsAndBusyPort) {
  Process nowhere({kBots, "--connect", "127.0.0.1:" + std::to_string(port_)}, dir_, "nowhere");
  ASSERT_EQ(nowhere.Wait(30s), 1);
  EXPECT_NE(nowhere.Stdout().find(R"("event":"connect_failed")"), std::string::npos) << nowhere.Stdout();

  struct Case {
    std::vector<std::string> argv;
    std::string message;
  };
  const std::string dataDir = (dir_ / "data").string();
  const Case cases[] = {
      {{kBots, "--bots", "2"}, "--connect is required"},
      {{kBots, "--connect", "127.0.0.1", "--scenario", "dance"}, "dance"},
      {{kBots, "--connect", "127.0.0.1:99999"}, "bad --connect"},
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
