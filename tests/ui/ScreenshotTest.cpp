// The real voxsand in a real window under Xvfb (Mesa's software GL), checked through its
// --screenshot picture: the login panel, centred, dark on the sky-coloured clear, with light text
// on it; and, once a host has logged in, the world around the player in both GL dialects.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "support/Process.h"
#include "ui/UdpPort.h"

namespace vox {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool SameColor(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
int Luminance(const uint8_t* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

struct Box {
  int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < minX || maxY < minY; }
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    dir = std::filesystem::path(VOXSAND_BIN_DIR) / "tests" / "screenshot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  }

  // Runs voxsand with a display and the extra arguments, and returns its picture.
  Image Shoot(const std::string& label, const std::vector<std::string>& extra = {}) {
    const std::string png = (dir / (label + ".png")).string();
    // timeout inside xvfb-run: a hung voxsand is killed there, and xvfb-run still takes its X
    // server down, so nothing outlives the test.
    std::vector<std::string> argv = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/usr/bin/timeout", "-k",
                                     "5", "90", VOXSAND_EXE, "--screenshot", png, "--data-dir", (dir / label).string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    test::Process voxsand(argv, dir, label);
    std::optional<int> code = voxsand.Wait(std::chrono::seconds(120));
    EXPECT_EQ(code, std::optional<int>(0)) << voxsand.Stderr();
    Image image;
    std::string error;
    EXPECT_TRUE(ReadImage(png, image, error)) << error << "\n" << voxsand.Stderr();
    return image;
  }

  std::filesystem::path dir;
};

TEST_F(ScreenshotTest, ShowsTheLoginPanelOverTheClearColour) {
  Image image = Shoot("login");
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // The frame was cleared to one colour: all four corners have it.
  const uint8_t* clear = image.Pixel(0, 0);
  for (auto [x, y] : {std::pair{kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    EXPECT_TRUE(SameColor(image.Pixel(x, y), clear)) << "corner " << x << "," << y;
  }

  // Everything that is not the clear colour is the panel: one box around the centre.
  Box box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (SameColor(image.Pixel(x, y), clear)) continue;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
  }
  ASSERT_FALSE(box.Empty()) << "nothing drawn over the clear colour";
  EXPECT_NEAR((box.minX + box.maxX) / 2.0, kWidth / 2.0, 4.0);
  EXPECT_NEAR((box.minY + box.maxY) / 2.0, kHeight / 2.0, 4.0);
  EXPECT_GT(box.Width(), 300);
  EXPECT_LT(box.Width(), 800);
  EXPECT_GT(box.Height(), 150);
  EXPECT_LT(box.Height(), 600);

  // Inside (away from the rounded corners) the panel covers the clear colour entirely; its most
  // common colour is a dark background, and light text stands on it.
  std::map<uint32_t, int> colours;
  int clearInside = 0;
  int light = 0;
  for (int y = box.minY + 10; y <= box.maxY - 10; ++y) {
    for (int x = box.minX + 10; x <= box.maxX - 10; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      if (SameColor(p, clear)) ++clearInside;
      if (p[0] >= 200 && p[1] >= 200 && p[2] >= 200) ++light;
      ++colours[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
    }
  }
  EXPECT_EQ(clearInside, 0);
  auto background = std::max_element(colours.begin(), colours.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  const uint8_t rgb[3] = {static_cast<uint8_t>(background->first >> 16), static_cast<uint8_t>(background->first >> 8),
                          static_cast<uint8_t>(background->first)};
  EXPECT_LT(Luminance(rgb), 60);
  EXPECT_GT(Luminance(clear) - Luminance(rgb), 80) << "the panel does not stand out from the clear colour";
  const int inner = (box.Width() - 20) * (box.Height() - 20);
  EXPECT_GT(background->second, inner / 3);
  EXPECT_GT(light, 300) << "no text on the panel";
}

// A host logs in and, a moment after the world first shows, its picture has the window's size, the
// sky at the top and the ground filling the lower half, drawn through desktop GL and through GLES.
TEST_F(ScreenshotTest, ShowsTheWorldAroundTheHostsPlayerInBothDialects) {
  // The sky colour the frame is cleared to (0.53, 0.71, 0.92), as 8-bit values.
  const uint8_t sky[3] = {135, 181, 235};
  auto isSky = [&](const uint8_t* p) {
    return std::abs(p[0] - sky[0]) <= 2 && std::abs(p[1] - sky[1]) <= 2 && std::abs(p[2] - sky[2]) <= 2;
  };
  struct Row {
    const char* label;
    const char* dialectFlag;  // nullptr: desktop GL
    int width;
    int height;
  };
  const Row rows[] = {{"world-gl33", nullptr, 480, 320}, {"world-gles30", "--gles", 400, 256}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::vector<std::string> args = {"--host", "--name", "Alice", "--port", std::to_string(test::UnusedUdpPort()),
                                     "--screenshot-after", "0.5", "--window",
                                     std::to_string(row.width) + "x" + std::to_string(row.height)};
    if (row.dialectFlag != nullptr) args.push_back(row.dialectFlag);
    Image image = Shoot(row.label, args);
    ASSERT_EQ(image.width, row.width);
    ASSERT_EQ(image.height, row.height);

    int skyAtTop = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < row.width; ++x) skyAtTop += isSky(image.Pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(skyAtTop, 4 * row.width * 9 / 10) << "the top rows are not the sky";

    int ground = 0;
    for (int y = row.height / 2; y < row.height; ++y) {
      for (int x = 0; x < row.width; ++x) ground += isSky(image.Pixel(x, y)) ? 0 : 1;
    }
    const int lowerHalf = (row.height - row.height / 2) * row.width;
    EXPECT_GT(ground, lowerHalf / 2) << "no ground in the lower half";
  }
}

}  // namespace
}  // namespace vox
