// A tooltip in the real window: the pointer, moved by xdotool onto the first inventory slot of a
// host whose inventory is open, rests there, and the picture the window takes a moment later shows
// the slot's tooltip box (dark, with its gold rim and light text) beside the pointer.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "support/Process.h"
#include "ui/PrivateXServer.h"
#include "ui/UdpPort.h"
#include "ui/XdotoolSession.h"

namespace vox {
namespace {

using namespace std::chrono_literals;

TEST(TooltipWindowTest, ThePointerRestingOnASlotShowsItsTooltip) {
  const std::optional<std::filesystem::path> xvfb = test::FindProgram("Xvfb");
  const std::optional<std::filesystem::path> xdotool = test::FindProgram("xdotool");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
  if (!xdotool) GTEST_SKIP() << "xdotool is not installed";
  const std::filesystem::path dir = std::filesystem::path(VOXSAND_BIN_DIR) / "tests" / "window" / "tooltip";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  test::PrivateXServer server(*xvfb, "1280x720x24", dir);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Stderr();
  setenv("DISPLAY", server.Display().c_str(), 1);

  const std::string picture = (dir / "tooltip.png").string();
  test::Process voxsand({VOXSAND_EXE, "--host", "--name", "Hover", "--data-dir", (dir / "data").string(), "--port",
                         std::to_string(test::UnusedUdpPort()), "--window", "1280x720", "--set",
                         "UIInventory.openAtStart=true", "--screenshot", picture, "--screenshot-after", "3"},
                        dir, "voxsand");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (voxsand.Stderr().find("render: first world frame") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (voxsand.Stderr().find("no window:") != std::string::npos) GTEST_SKIP() << "no GL window: " << voxsand.Stderr();
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(voxsand.Stderr().find("render: first world frame"), std::string::npos) << voxsand.Stderr();
  test::XdotoolSession hands(*xdotool, dir);
  const std::string window = hands.WindowOf(voxsand.Pid());
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(hands.Run({"windowfocus", "--sync", window}));
  // The middle of the first inventory slot (a health potion) of the open inventory at 1280 x 720.
  constexpr int kSlotX = 435;
  constexpr int kSlotY = 241;
  ASSERT_TRUE(hands.Run({"mousemove", "--sync", "--window", window, std::to_string(kSlotX), std::to_string(kSlotY)}));
  ASSERT_EQ(voxsand.Wait(60s), std::optional<int>(0)) << voxsand.Stderr();

  Image image;
  std::string error;
  ASSERT_TRUE(ReadImage(picture, image, error)) << error;
  ASSERT_EQ(image.width, 1280);
  // Right of and below the pointer: the box's gold rim and its light text.
  int rim = 0;
  int light = 0;
  for (int y = kSlotY - 40; y < kSlotY + 120; ++y) {
    for (int x = kSlotX + 10; x < kSlotX + 330; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      rim += (p[0] > 170 && p[0] < 225 && p[1] > 140 && p[1] < 195 && p[2] > 60 && p[2] < 130) ? 1 : 0;
      light += (p[0] > 225 && p[1] > 225 && p[2] > 225) ? 1 : 0;
    }
  }
  EXPECT_GT(rim, 150) << "no tooltip rim beside the pointer";
  EXPECT_GT(light, 150) << "no tooltip text beside the pointer";
}

}  // namespace
}  // namespace vox
