// The real voxsand window driven as a person's hands would drive it: xdotool sends real X key and
// mouse events to a host's window on an X server of the test's own, and the character file the
// host writes when it stops tells where the character went. A new character's file is written at
// its first login with the start position, so that file, read once the world shows, is where the
// walk starts. W walks the character the way it faces, the mouse turns it while the window holds
// the pointer, and without the focus or the keys it stands.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/Database.h"
#include "support/Process.h"
#include "ui/PrivateXServer.h"
#include "ui/UdpPort.h"
#include "ui/XdotoolSession.h"

namespace vox {
namespace {

using namespace std::chrono_literals;

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 360;
constexpr const char* kName = "Walker";
constexpr auto kHold = 1500ms;

// Where the keyboard focus is while the keys go down.
enum class Focus {
  Game,       // on the game window, which is then clicked into like a person would
  Elsewhere,  // on the root window, with the pointer still over the game window
};

// Where the character ends, against where it started: still (under 0.25 units on the ground
// plane), ahead (more than 2 units along the way it faced at the start, under 0.5 across) or
// turned a quarter (more than 2 units across that way, under 0.5 along it).
enum class Walk { Still, Ahead, Turned };

struct Case {
  const char* label;
  Focus focus;
  bool escape;       // Escape pauses the game (the pause menu takes the pointer) before the turn
  bool escapeAgain;  // and a second Escape continues it (the game holds the pointer again)
  int turnPixels;    // mouse motion along x before the walk (0.2 degrees a pixel)
  bool holdForward;  // W held for kHold; otherwise the hands rest as long
  Walk walk;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class WindowInputTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    xvfb_ = test::FindProgram("Xvfb");
    xdotool_ = test::FindProgram("xdotool");
    if (!xvfb_) GTEST_SKIP() << "Xvfb is not installed";
    if (!xdotool_) GTEST_SKIP() << "xdotool is not installed";
    dir_ = std::filesystem::path(VOXSAND_BIN_DIR) / "tests" / "window" / GetParam().label;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    hands_.emplace(*xdotool_, dir_);
  }

  std::optional<std::string> Xdotool(const std::vector<std::string>& args) { return hands_->Run(args); }
  static std::string FirstWord(const std::string& text) { return test::XdotoolSession::FirstWord(text); }

  std::optional<CharacterRecord> Saved() const { return Database(dir_ / "data").LoadCharacter(kName); }

  std::optional<std::filesystem::path> xvfb_;
  std::optional<std::filesystem::path> xdotool_;
  std::filesystem::path dir_;
  std::optional<test::XdotoolSession> hands_;
};

TEST_P(WindowInputTest, TheCharacterGoesWhereTheHandsSendIt) {
  const Case& c = GetParam();
  test::PrivateXServer x(*xvfb_, "1280x720x24", dir_);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start: " << x.Stderr();
  setenv("DISPLAY", x.Display().c_str(), 1);

  test::Process voxsand({VOXSAND_EXE, "--host", "--name", kName, "--data-dir", (dir_ / "data").string(), "--port",
                         std::to_string(test::UnusedUdpPort()), "--window",
                         std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--log-level",
                         "debug"},
                        dir_, "voxsand");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (voxsand.Stderr().find("render: first world frame") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (voxsand.Stderr().find("no window:") != std::string::npos) GTEST_SKIP() << "no GL window: " << voxsand.Stderr();
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(voxsand.Stderr().find("render: first world frame"), std::string::npos) << voxsand.Stderr();
  const std::optional<CharacterRecord> start = Saved();
  ASSERT_TRUE(start.has_value()) << "no character file after the login";

  const std::optional<std::string> windows = Xdotool({"search", "--sync", "--pid", std::to_string(voxsand.Pid())});
  ASSERT_TRUE(windows.has_value());
  const std::string window = FirstWord(*windows);
  ASSERT_FALSE(window.empty());
  // The pointer rests on the window's centre, where the game keeps it while it holds it, so
  // putting it there does not turn the view.
  const std::vector<std::string> toCentre = {"mousemove", "--window", window, std::to_string(kWindowWidth / 2),
                                             std::to_string(kWindowHeight / 2)};
  auto click = [&] {
    std::vector<std::string> args = toCentre;
    args.insert(args.end(), {"click", "1"});
    return Xdotool(args).has_value();
  };
  // Motion turns the view only while the window holds the pointer: the login takes it, the pause
  // menu (Escape) frees it and continuing (Escape again) takes it again.
  auto waitUntilHeld = [&](size_t times) {
    const auto heldDeadline = std::chrono::steady_clock::now() + 10s;
    while (Count(voxsand.Stderr(), "mouse pointer held") < times && std::chrono::steady_clock::now() < heldDeadline) {
      std::this_thread::sleep_for(10ms);
    }
    return Count(voxsand.Stderr(), "mouse pointer held") >= times;
  };
  if (c.focus == Focus::Game) {
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window}));
    ASSERT_TRUE(click());
    ASSERT_TRUE(waitUntilHeld(1)) << voxsand.Stderr();
  } else {
    // No window manager runs: the root window takes the focus, and the keys still reach the game
    // window under the pointer, which now knows it has no focus.
    ASSERT_TRUE(Xdotool(toCentre));
    const std::optional<std::string> root = Xdotool({"search", "--maxdepth", "0", "--name", ""});
    ASSERT_TRUE(root.has_value());
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", FirstWord(*root)}));
  }
  if (c.escape) {
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
  }
  if (c.escapeAgain) {
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntilHeld(2)) << voxsand.Stderr();
  }
  if (c.turnPixels != 0) {
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", std::to_string(c.turnPixels), "0"}));
  }
  if (c.holdForward) {
    ASSERT_TRUE(Xdotool({"keydown", "w"}));
    std::this_thread::sleep_for(kHold);
    ASSERT_TRUE(Xdotool({"keyup", "w"}));
  } else {
    std::this_thread::sleep_for(kHold);
  }

  // Stopped as a terminal's Ctrl+C would: the host saves the character on the way out.
  voxsand.Signal(SIGINT);
  ASSERT_EQ(voxsand.Wait(20s), std::optional<int>(0)) << voxsand.Stderr();
  EXPECT_NE(voxsand.Stderr().find(std::string("saved:") + kName), std::string::npos) << voxsand.Stderr();
  const std::optional<CharacterRecord> end = Saved();
  ASSERT_TRUE(end.has_value());
  // The character faces +z at the start.
  const float along = std::abs(end->position.z - start->position.z);
  const float across = std::abs(end->position.x - start->position.x);
  const std::string where = "moved " + std::to_string(across) + " across, " + std::to_string(along) + " along\n";
  switch (c.walk) {
    case Walk::Still:
      EXPECT_LT(std::hypot(along, across), 0.25f) << where << voxsand.Stderr();
      break;
    case Walk::Ahead:
      EXPECT_GT(along, 2.0f) << where << voxsand.Stderr();
      EXPECT_LT(across, 0.5f) << where << voxsand.Stderr();
      break;
    case Walk::Turned:
      EXPECT_GT(across, 2.0f) << where << voxsand.Stderr();
      EXPECT_LT(along, 0.5f) << where << voxsand.Stderr();
      break;
  }
}

// A quarter turn to the left: 450 pixels at 0.1 "Mouse X" a pixel and 2 degrees a unit.
constexpr int kQuarterLeft = -450;
const Case kCases[] = {
    {"WalksAheadWhileWIsHeld", Focus::Game, false, false, 0, true, Walk::Ahead},
    {"StandsWithoutKeys", Focus::Game, false, false, 0, false, Walk::Still},
    {"StandsWithoutTheFocus", Focus::Elsewhere, false, false, 0, true, Walk::Still},
    {"TurnsWithTheMouse", Focus::Game, false, false, kQuarterLeft, true, Walk::Turned},
    {"NeitherTurnsNorWalksWhileEscapePaused", Focus::Game, true, false, kQuarterLeft, true, Walk::Still},
    {"TurnsAgainOnceEscapeContinued", Focus::Game, true, true, kQuarterLeft, true, Walk::Turned},
};
INSTANTIATE_TEST_SUITE_P(Hands, WindowInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace vox
