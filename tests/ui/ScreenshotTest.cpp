// The real voxsand in a real window under Xvfb (Mesa's software GL), checked through its
// --screenshot picture: the login panel, centred, dark on the sky-coloured clear, with light text
// on it; once a host has logged in, the world around the player in both GL dialects with the
// crosshair in the middle; and the crack of a voxel that a bot keeps hitting in front of the host.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/BuildProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "support/Process.h"
#include "ui/UdpPort.h"

namespace vox {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool SameColor(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
int Luminance(const uint8_t* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

// The crosshair in the middle of the picture: a light grey cross with arms of 7 pixels, in a dark
// outline, over whatever the view shows there; past its ends and between its arms the view is
// untouched.
void ExpectCrosshairAtTheCentre(const Image& image) {
  const int cx = image.width / 2;
  const int cy = image.height / 2;
  auto lightGrey = [](const uint8_t* p) {
    const auto [low, high] = std::minmax({p[0], p[1], p[2]});
    return low >= 200 && high - low <= 12;
  };
  const int around = Luminance(image.Pixel(cx + 30, cy));  // the view beside the cross
  const std::pair<int, int> arms[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (auto [dx, dy] : arms) {
    for (int along : {0, 3, 5}) {
      const int x = cx + dx * along;
      const int y = cy + dy * along;
      EXPECT_TRUE(lightGrey(image.Pixel(x, y))) << "no light arm at " << x << "," << y;
      // Two pixels to either side of the arm: the outline, darker than the view around.
      if (along == 0) continue;
      for (int side : {-2, 2}) {
        const uint8_t* outline = image.Pixel(x + dy * side, y + dx * side);
        EXPECT_LT(Luminance(outline), around - 30) << "no outline beside " << x << "," << y;
      }
    }
    const uint8_t* past = image.Pixel(cx + dx * 11, cy + dy * 11);
    EXPECT_NEAR(Luminance(past), around, 6) << "the cross reaches past its arms";
    const uint8_t* between = image.Pixel(cx + (dx + dy) * 5, cy + (dy - dx) * 5);
    EXPECT_NEAR(Luminance(between), around, 6) << "drawn between the arms";
  }
}

// The pixels that show the top face of the voxel at `cell` to the camera in a picture of width x
// height: its points up to `reach` from the middle along each side (0.5: the whole face), projected.
std::set<std::pair<int, int>> TopFacePixels(const Camera& camera, glm::vec3 cell, int width, int height, float reach) {
  std::set<std::pair<int, int>> pixels;
  const glm::mat4 viewProjection = camera.ViewProjection();
  for (float u = -reach; u <= reach + 1e-4f; u += 0.01f) {
    for (float v = -reach; v <= reach + 1e-4f; v += 0.01f) {
      const glm::vec4 clip = viewProjection * glm::vec4(cell.x + u, cell.y + 0.5f, cell.z + v, 1.0f);
      const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(width));
      const int y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(height));
      if (x >= 0 && x < width && y >= 0 && y < height) pixels.insert({x, y});
    }
  }
  return pixels;
}

std::vector<nlohmann::json> EventsNamed(const std::string& jsonLines, const std::string& name) {
  std::vector<nlohmann::json> events;
  std::istringstream in(jsonLines);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    if (event.value("event", "") == name) events.push_back(std::move(event));
  }
  return events;
}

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

  // Starts voxsand with a display and the extra arguments; its picture goes to PictureOf(label).
  std::unique_ptr<test::Process> StartVoxsand(const std::string& label, const std::vector<std::string>& extra) {
    // timeout inside xvfb-run: a hung voxsand is killed there, and xvfb-run still takes its X
    // server down, so nothing outlives the test.
    std::vector<std::string> argv = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/usr/bin/timeout", "-k",
                                     "5", "90", VOXSAND_EXE, "--screenshot", PictureOf(label),
                                     "--data-dir", (dir / label).string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<test::Process>(argv, dir, label);
  }

  // Waits for voxsand to end and returns its picture.
  Image Picture(test::Process& voxsand, const std::string& label) {
    std::optional<int> code = voxsand.Wait(std::chrono::seconds(120));
    EXPECT_EQ(code, std::optional<int>(0)) << voxsand.Stderr();
    Image image;
    std::string error;
    EXPECT_TRUE(ReadImage(PictureOf(label), image, error)) << error << "\n" << voxsand.Stderr();
    return image;
  }

  // Runs voxsand with a display and the extra arguments, and returns its picture.
  Image Shoot(const std::string& label, const std::vector<std::string>& extra = {}) {
    return Picture(*StartVoxsand(label, extra), label);
  }

  std::string PictureOf(const std::string& label) const { return (dir / (label + ".png")).string(); }

  void ExpectTheWorldAroundTheHost(const std::string& label, const char* dialectFlag, int width, int height);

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
// sky at the top, the ground filling the lower half and the crosshair in the middle.
void ScreenshotTest::ExpectTheWorldAroundTheHost(const std::string& label, const char* dialectFlag, int width,
                                                 int height) {
  // The sky colour the frame is cleared to (0.53, 0.71, 0.92), as 8-bit values.
  const uint8_t sky[3] = {135, 181, 235};
  auto isSky = [&](const uint8_t* p) {
    return std::abs(p[0] - sky[0]) <= 2 && std::abs(p[1] - sky[1]) <= 2 && std::abs(p[2] - sky[2]) <= 2;
  };
  std::vector<std::string> args = {"--host", "--name", "Alice", "--port", std::to_string(test::UnusedUdpPort()),
                                   "--screenshot-after", "0.5", "--window",
                                   std::to_string(width) + "x" + std::to_string(height)};
  if (dialectFlag != nullptr) args.push_back(dialectFlag);
  Image image = Shoot(label, args);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);

  int skyAtTop = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < width; ++x) skyAtTop += isSky(image.Pixel(x, y)) ? 1 : 0;
  }
  EXPECT_GT(skyAtTop, 4 * width * 9 / 10) << "the top rows are not the sky";

  int ground = 0;
  for (int y = height / 2; y < height; ++y) {
    for (int x = 0; x < width; ++x) ground += isSky(image.Pixel(x, y)) ? 0 : 1;
  }
  const int lowerHalf = (height - height / 2) * width;
  EXPECT_GT(ground, lowerHalf / 2) << "no ground in the lower half";

  ExpectCrosshairAtTheCentre(image);
}

TEST_F(ScreenshotTest, ShowsTheWorldAroundTheHostsPlayerThroughDesktopGl) {
  if constexpr (kPhoneBuild) GTEST_SKIP() << "the phone build draws with OpenGL ES only";
  ExpectTheWorldAroundTheHost("world-gl33", nullptr, 480, 320);
}

TEST_F(ScreenshotTest, ShowsTheWorldAroundTheHostsPlayerThroughGles) {
  // The phone build shows its touch controls, laid out for a phone's screen: a small window would
  // be mostly controls.
  if constexpr (kPhoneBuild) {
    ExpectTheWorldAroundTheHost("world-gles30", "--gles", kWidth, kHeight);
  } else {
    ExpectTheWorldAroundTheHost("world-gles30", "--gles", 400, 256);
  }
}

TEST_F(ScreenshotTest, AVoxelThatABotKeepsHittingShowsItsCrack) {
  // The world of seed 1337: the host's player starts on column (0, 0), whose top voxel is at y 27,
  // and looks along +z; the stone voxels (0, 27, 3) and (1, 27, 3) lie in the lower half of its
  // view. The bot starts a step beside the host (the second start point) and walks up to them.
  constexpr int kViewWidth = 480;
  constexpr int kViewHeight = 320;
  const glm::vec3 cells[] = {{0.0f, 27.0f, 3.0f}, {1.0f, 27.0f, 3.0f}};
  auto hostArgs = [](uint16_t port) {
    return std::vector<std::string>{"--host", "--name", "Alice", "--port", std::to_string(port), "--set",
                                    "WorldGenerator.seed=1337", "--screenshot-after", "6", "--window",
                                    std::to_string(kViewWidth) + "x" + std::to_string(kViewHeight), "--log-level",
                                    "info"};
  };
  // One run with the bot hitting, one with the same bot walking up and standing there unhitting.
  struct Run {
    Image picture;
    std::string botOutput;
  };
  auto runWithBot = [&](const std::string& label, bool hits) -> Run {
    const uint16_t port = test::UnusedUdpPort();
    std::unique_ptr<test::Process> host = StartVoxsand(label, hostArgs(port));
    // The bot logs in once the host's own player is made, so it gets the next start point.
    EXPECT_TRUE(host->WaitForStderr("add Alice", std::chrono::seconds(30))) << host->Stderr();
    std::vector<std::string> botArgs = {VOXSAND_BOTS_EXE, "--connect", "127.0.0.1:" + std::to_string(port), "--name", "Bob",
                                        "--scenario", "crack", "--crack-at", "0,3", "--crack-at", "1,3", "--duration", "60"};
    if (!hits) botArgs.push_back("--crack-without-hits");
    test::Process bot(botArgs, dir, label + "-bot");
    Image picture = Picture(*host, label);
    // The host's end closes the bot's connection, and the bot ends with it.
    EXPECT_EQ(bot.Wait(std::chrono::seconds(20)), std::optional<int>(0)) << bot.Stderr();
    return Run{std::move(picture), bot.Stdout()};
  };
  const Run still = runWithBot("crack-none", false);
  const Run hitting = runWithBot("crack-hit", true);
  const Image& untouched = still.picture;
  const Image& cracked = hitting.picture;
  EXPECT_TRUE(EventsNamed(still.botOutput, "hit").empty()) << still.botOutput;
  ASSERT_EQ(untouched.width, kViewWidth);
  ASSERT_EQ(cracked.width, kViewWidth);

  std::set<std::vector<int>> hitCells;
  for (const nlohmann::json& event : EventsNamed(hitting.botOutput, "hit")) {
    hitCells.insert(event["cell"].get<std::vector<int>>());
  }
  EXPECT_EQ(hitCells, (std::set<std::vector<int>>{{0, 27, 3}, {1, 27, 3}})) << hitting.botOutput;
  EXPECT_TRUE(EventsNamed(hitting.botOutput, "lost").empty()) << "a kept voxel broke: " << hitting.botOutput;

  // The host's camera: at the eye, 1.6 above the feet on top of the voxel at y 27.
  Camera camera;
  camera.position = glm::vec3(0.0f, 27.5f + 1.6f, 0.0f);
  camera.aspect = static_cast<float>(kViewWidth) / static_cast<float>(kViewHeight);
  std::set<std::pair<int, int>> faces;
  int crackedFaces = 0;
  std::ostringstream figures;
  for (const glm::vec3& cell : cells) {
    // Away from the edges, which may show a neighbour's face.
    const std::set<std::pair<int, int>> pixels = TopFacePixels(camera, cell, kViewWidth, kViewHeight, 0.35f);
    ASSERT_GT(pixels.size(), 500u) << "the face of " << cell.x << "," << cell.z << " is not in view";
    long before = 0;
    long after = 0;
    int darkened = 0;
    for (auto [x, y] : pixels) {
      const int was = Luminance(untouched.Pixel(x, y));
      const int is = Luminance(cracked.Pixel(x, y));
      before += was;
      after += is;
      darkened += is < was - 40 ? 1 : 0;
    }
    const long count = static_cast<long>(pixels.size());
    figures << " face " << cell.x << "," << cell.z << ": mean " << before / count << " -> " << after / count << ", "
            << darkened << " of " << count << " pixels darkened;";
    if (after / count <= before / count - 5 && darkened * 20 >= count) ++crackedFaces;
    const std::set<std::pair<int, int>> face = TopFacePixels(camera, cell, kViewWidth, kViewHeight, 0.5f);
    faces.insert(face.begin(), face.end());
  }
  EXPECT_GE(crackedFaces, 1) << "neither kept voxel shows a crack:" << figures.str();

  // Away from the two faces (and a pixel or two around them) the views are the same. The bot
  // stands to the right of the host (it starts a step to its right), at the view's right edge, and
  // where its walk ends differs by a hair between runs: that strip is left out.
  const int figureStrip = kViewWidth * 4 / 5;
  int changedElsewhere = 0;
  std::pair<int, int> firstChange{-1, -1};
  for (int y = 0; y < kViewHeight; ++y) {
    for (int x = 0; x < figureStrip; ++x) {
      bool nearFace = false;
      for (int dy = -2; dy <= 2 && !nearFace; ++dy) {
        for (int dx = -2; dx <= 2 && !nearFace; ++dx) nearFace = faces.count({x + dx, y + dy}) != 0;
      }
      if (!nearFace && std::abs(Luminance(untouched.Pixel(x, y)) - Luminance(cracked.Pixel(x, y))) > 8) {
        if (changedElsewhere++ == 0) firstChange = {x, y};
      }
    }
  }
  EXPECT_EQ(changedElsewhere, 0)
      << "the view changed away from the kept voxels, first at " << firstChange.first << "," << firstChange.second;
}

// The chat window at the bottom left of the host's picture, with a line a bot said beside it: a
// translucent panel over the world with the lines in their channels' colours (red information,
// magenta whisper, white local), away from the crosshair; the bot hears its own line back.
TEST_F(ScreenshotTest, TheChatWindowShowsTheLinesInTheirColoursAtTheBottomLeft) {
  constexpr int kViewWidth = 960;
  constexpr int kViewHeight = 540;
  const uint16_t port = test::UnusedUdpPort();
  std::unique_ptr<test::Process> host =
      StartVoxsand("chat", {"--host", "--name", "Alice", "--port", std::to_string(port), "--screenshot-after", "3",
                            "--window", std::to_string(kViewWidth) + "x" + std::to_string(kViewHeight), "--log-level",
                            "info"});
  EXPECT_TRUE(host->WaitForStderr("add Alice", std::chrono::seconds(30))) << host->Stderr();
  test::Process bot({VOXSAND_BOTS_EXE, "--connect", "127.0.0.1:" + std::to_string(port), "--name", "Bob", "--scenario",
                     "idle", "--say", "hello <b>Alice</b>", "--duration", "60"},
                    dir, "chat-bot");
  Image image = Picture(*host, "chat");
  EXPECT_EQ(bot.Wait(std::chrono::seconds(20)), std::optional<int>(0)) << bot.Stderr();
  ASSERT_EQ(image.width, kViewWidth);
  ASSERT_EQ(image.height, kViewHeight);
  bool echoed = false;
  for (const nlohmann::json& event : EventsNamed(bot.Stdout(), "chat")) {
    echoed = echoed || (event["channel"] == "local" && event["sender"] == "Bob" && event["text"] == "hello <b>Alice</b>");
  }
  EXPECT_TRUE(echoed) << bot.Stdout();

  // Where the coloured text pixels are: all in the lower left of the picture.
  int red = 0, magenta = 0, white = 0, elsewhere = 0;
  for (int y = 0; y < kViewHeight; ++y) {
    for (int x = 0; x < kViewWidth; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      const bool isRed = p[0] >= 200 && p[1] <= 40 && p[2] <= 40;
      const bool isMagenta = p[0] >= 200 && p[1] <= 40 && p[2] >= 200;
      const bool isWhite = p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
      const bool inPanel = x < kViewWidth / 2 && y > kViewHeight / 2;
      if (!inPanel) {
        elsewhere += (isRed || isMagenta) ? 1 : 0;
        continue;
      }
      red += isRed ? 1 : 0;
      magenta += isMagenta ? 1 : 0;
      white += isWhite ? 1 : 0;
    }
  }
  EXPECT_GT(red, 200) << "no information lines";
  EXPECT_GT(magenta, 100) << "no whisper line";
  EXPECT_GT(white, 200) << "no local lines";
  EXPECT_EQ(elsewhere, 0) << "chat colours outside the lower left";
  ExpectCrosshairAtTheCentre(image);
}


// The host's inventory open at start (a tuning value a person can set too): a dark translucent
// window in the middle over the world, the toolbar along the bottom, the sky still above both.
TEST_F(ScreenshotTest, ShowsTheOpenInventoryAndTheToolbar) {
  constexpr int kViewWidth = 1024;
  constexpr int kViewHeight = 640;
  Image image = Shoot("inventory", {"--host", "--name", "Alice", "--port", std::to_string(test::UnusedUdpPort()),
                                    "--set", "UIInventory.openAtStart=true", "--screenshot-after", "1", "--window",
                                    std::to_string(kViewWidth) + "x" + std::to_string(kViewHeight)});
  ASSERT_EQ(image.width, kViewWidth);
  ASSERT_EQ(image.height, kViewHeight);
  auto dark = [&](int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return p[0] < 70 && p[1] < 70 && p[2] < 80;
  };
  auto darkShare = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++all) count += dark(x, y) ? 1 : 0;
    }
    return static_cast<double>(count) / all;
  };
  EXPECT_GT(darkShare(kViewWidth / 4, kViewHeight / 3, kViewWidth * 3 / 4, kViewHeight / 2), 0.6) << "no panel";
  EXPECT_GT(darkShare(kViewWidth / 3, kViewHeight - 60, kViewWidth * 2 / 3, kViewHeight - 30), 0.4) << "no toolbar";
  EXPECT_LT(darkShare(0, 0, kViewWidth, 8), 0.05) << "the sky is covered";
}


// The pause menu over the host's world (a tuning value opens it as soon as the user plays): the
// world darkened all around, a bright-edged box in the middle with its buttons, the green
// Continue button the brightest green of the picture's centre.
TEST_F(ScreenshotTest, ShowsThePauseMenuOverTheDarkenedWorld) {
  Image image = Shoot("pause", {"--host", "--name", "Alice", "--port", std::to_string(test::UnusedUdpPort()),
                                "--set", "PauseWindow.openAtStart=true", "--screenshot-after", "1"});
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  auto luminanceAt = [&](int x, int y) { return Luminance(image.Pixel(x, y)); };
  // The shade: the sky at the top, light when playing, is dim behind the menu.
  EXPECT_LT(luminanceAt(kWidth / 2, 20), 110) << "the world is not shaded";
  // The box: dark, with light text, around the centre.
  int darkInBox = 0;
  int all = 0;
  for (int y = kHeight / 2 - 60; y < kHeight / 2 + 60; y += 2) {
    for (int x = kWidth / 2 - 170; x < kWidth / 2 + 170; x += 2, ++all) darkInBox += luminanceAt(x, y) < 110 ? 1 : 0;
  }
  EXPECT_GT(darkInBox, all / 4) << "no menu box";
  // Continue: a green bar a little above the centre.
  int green = 0;
  for (int y = kHeight / 2 - 120; y < kHeight / 2 - 20; ++y) {
    const uint8_t* p = image.Pixel(kWidth / 2 - 100, y);
    green += (p[1] > p[0] + 40 && p[1] > p[2] + 40) ? 1 : 0;
  }
  EXPECT_GT(green, 20) << "no Continue button";
  // Light text on the box (the title and the labels).
  int light = 0;
  for (int y = kHeight / 2 - 200; y < kHeight / 2 + 200; ++y) {
    for (int x = kWidth / 2 - 180; x < kWidth / 2 + 180; ++x) light += luminanceAt(x, y) > 200 ? 1 : 0;
  }
  EXPECT_GT(light, 500) << "no text on the menu";
}

// The host with --touch and without: the same world and view, and only the touch picture has the
// joystick in the lower left (a light knob on a darker disc) and the round buttons with white
// icons in the lower right.
TEST_F(ScreenshotTest, TheTouchControlsShowWithTouchAndOnlyThen) {
  const std::vector<std::string> host = {"--host", "--name", "Tia", "--screenshot-after", "1"};
  std::vector<std::string> touchArgs = host;
  touchArgs.insert(touchArgs.end(), {"--touch", "--port", std::to_string(test::UnusedUdpPort())});
  std::vector<std::string> plainArgs = host;
  plainArgs.insert(plainArgs.end(), {"--port", std::to_string(test::UnusedUdpPort())});
  const Image touch = Shoot("touch", touchArgs);
  ASSERT_EQ(touch.width, kWidth);
  auto white = [](const Image& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = image.Pixel(x, y);
        if (std::min({p[0], p[1], p[2]}) >= 225) ++count;
      }
    }
    return count;
  };
  // How much brighter a circle is than the circles `gap` pixels inside and outside it, averaged
  // all the way round: a drawn ring stands out over any texture of the world.
  auto ringContrast = [](const Image& image, float cx, float cy, float radius, float gap) {
    double ring = 0.0;
    double beside = 0.0;
    constexpr int kSteps = 72;
    for (int i = 0; i < kSteps; ++i) {
      const double angle = 2.0 * 3.14159265358979 * i / kSteps;
      auto at = [&](float r) {
        return Luminance(image.Pixel(static_cast<int>(cx + r * std::cos(angle)), static_cast<int>(cy + r * std::sin(angle))));
      };
      ring += at(radius);
      beside += 0.5 * (at(radius - gap) + at(radius + gap));
    }
    return (ring - beside) / kSteps;
  };
  // The joystick rests 150 pixels in from the left and bottom edges at this size: its base ring
  // of 100 pixels and its knob of 42.
  const float restX = 153.6f;
  const float restY = kHeight - 150.0f;
  EXPECT_GT(ringContrast(touch, restX, restY, 100.0f, 7.0f), 20.0) << "no joystick ring";
  EXPECT_GT(ringContrast(touch, restX, restY, 42.0f, 7.0f), 30.0) << "no joystick knob";
  // The jump button's double chevron, 100 pixels in from the lower right corner.
  EXPECT_GT(white(touch, kWidth - 130, kHeight - 135, kWidth - 70, kHeight - 80), 30) << "no jump icon";
  EXPECT_GT(ringContrast(touch, kWidth - 100.0f, kHeight - 100.0f, 58.0f, 7.0f), 20.0) << "no jump button rim";
  // The phone build shows them always.
  if constexpr (!kPhoneBuild) {
    const Image plain = Shoot("touch-plain", plainArgs);
    ASSERT_EQ(plain.width, kWidth);
    EXPECT_EQ(white(plain, kWidth - 130, kHeight - 135, kWidth - 70, kHeight - 80), 0) << "controls without --touch";
    EXPECT_LT(ringContrast(plain, kWidth - 100.0f, kHeight - 100.0f, 58.0f, 7.0f), 10.0) << "a jump button without --touch";
  }
}

}  // namespace
}  // namespace vox
