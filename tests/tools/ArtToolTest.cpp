// voxsand-art as a program: it writes every picture the game names, the committed art under
// assets/textures is exactly its output, the pictures have the properties the renderer relies
// on, and item files it cannot draw are refused.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "engine/core/Assets.h"
#include "game/world/VoxelKind.h"
#include "support/Process.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// A decoded picture, four bytes per texel, row by row from the top. After a failed read rgba is
// empty: Opaque() then gives 0, but Alpha() has no bounds check, so test the size before calling
// it.
struct Texels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // In a picture 16 wide, texel (2, 1) has its alpha at byte (1 * 16 + 2) * 4 + 3 = 75.
  uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  int Opaque() const {
    int count = 0;
    // Starts at the first alpha byte and steps a whole texel. Half-transparent texels count too;
    // only alpha 0 is left out.
    for (size_t i = 3; i < rgba.size(); i += 4) count += rgba[i] != 0 ? 1 : 0;
    return count;
  }
};

Texels ReadTexels(const fs::path& path) {
  Texels texels;
  int channels = 0;
  // The last argument makes stb_image deliver RGBA whatever the file holds, so the index
  // arithmetic above fits; channels receives the file's own count and is not used.
  stbi_uc* pixels = stbi_load(path.c_str(), &texels.width, &texels.height, &channels, 4);
  if (pixels == nullptr) {
    // A fatal assertion needs a function returning void, so this records the failure and hands
    // back texels without data.
    ADD_FAILURE() << "not a picture: " << path;
    return texels;
  }
  texels.rgba.assign(pixels, pixels + static_cast<size_t>(texels.width) * texels.height * 4);
  stbi_image_free(pixels);
  return texels;
}

std::string ReadBytes(const fs::path& path) {
  // Binary mode keeps the bytes unchanged for the exact comparison. A file that cannot be opened
  // reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  // The directory iterator would throw on a missing folder; an empty set lets the caller's
  // comparison report it instead.
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Forward slashes make the entries comparable with the names written out in the tests.
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

// Gives each test its own temporary folder, named after the test, for the program's pictures and
// its captured output.
class ArtToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::FreshTempDir(std::string("art-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    std::optional<int> code;
    std::string err;
  };
  // Runs the tool to its end and returns what it left. The label names the captured output files
  // in dir_, and a second run with the same label overwrites them.
  Run Art(std::vector<std::string> args, const std::string& label = "art") {
    // Process executes the first argument as the program path, so it has to stand in front.
    args.insert(args.begin(), VOXSAND_ART_EXE);
    test::Process process(args, dir_, label);
    Run run;
    // Stays empty when 30 seconds pass; an empty code equals no number, so the callers'
    // comparisons fail. Stderr is read only after this wait, when a finished program has written
    // it completely.
    run.code = process.Wait(std::chrono::seconds(30));
    run.err = process.Stderr();
    return run;
  }

  fs::path dir_;
};

// The names the game looks for: a top picture per kind (the sides and bottom that differ have
// their own), ten crack overlays, and the image of every item. The committed folder holds these
// files, byte for byte, and nothing else.
TEST_F(ArtToolTest, WritesEveryNamedPictureAndTheCommittedArtIsItsOutput) {
  const fs::path out = dir_ / "textures";
  const Run run = Art({"--out", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;

  std::set<std::string> expected;
  for (VoxelKind kind : kVoxelKinds) expected.insert("voxels/" + std::string(VoxelKindTag(kind)) + ".png");
  expected.insert({"voxels/VoxelGrass_side.png", "voxels/VoxelGrass_bottom.png", "voxels/VoxelWood_side.png"});
  for (int i = 0; i < 10; ++i) expected.insert("cracks/crack_" + std::to_string(i) + ".png");
  expected.insert({"ui/heart_full.png", "ui/heart_empty.png", "ui/music_on.png", "ui/music_off.png"});
  const nlohmann::json items = LoadJsonFile(AssetsDir() / "items.json");
  for (const auto& [name, item] : items.items()) {
    const std::string image = item.at("image").get<std::string>();
    // Must hold before the prefix is cut off below: textures/items/stone.png becomes
    // items/stone.png, which is relative to the output folder like the other names.
    ASSERT_TRUE(image.starts_with("textures/")) << name;
    expected.insert(image.substr(std::string("textures/").size()));
  }

  const std::set<std::string> written = FilesBelow(out);
  // Finds expected pictures that are absent. The set comparison after it ties the written files to
  // the committed folder in both directions, so a stale committed file fails as well.
  for (const std::string& file : expected) {
    EXPECT_EQ(written.count(file), 1u) << "not written: " << file;
  }
  const fs::path committed = fs::path(VOXSAND_SOURCE_DIR) / "assets" / "textures";
  EXPECT_EQ(FilesBelow(committed), written) << "regenerate with: voxsand-art --out assets/textures";
  for (const std::string& file : written) {
    const Texels texels = ReadTexels(out / file);
    EXPECT_EQ(texels.width, 16) << file;
    EXPECT_EQ(texels.height, 16) << file;
    EXPECT_EQ(ReadBytes(out / file), ReadBytes(committed / file))
        << file << " differs from the committed art; regenerate with: voxsand-art --out assets/textures";
  }
}

TEST_F(ArtToolTest, PicturesHaveTheTransparencyTheyAreDrawnWith) {
  const fs::path out = dir_ / "textures";
  const Run run = Art({"--out", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;

  // Crack 0 is the most damaged: each picture has fewer crack texels than the one before, and
  // the last still shows one.
  std::vector<int> coverage;
  for (int i = 0; i < 10; ++i) coverage.push_back(ReadTexels(out / ("cracks/crack_" + std::to_string(i) + ".png")).Opaque());
  // Strictly falling counts let the two checks below cover the whole series: the last above 0
  // means none is empty, and the first below 128 means none hides half the block.
  for (size_t i = 1; i < coverage.size(); ++i) EXPECT_LT(coverage[i], coverage[i - 1]) << "crack_" << i;
  EXPECT_GT(coverage.back(), 0);
  EXPECT_LT(coverage.front(), 16 * 16 / 2) << "crack_0 should still show the block";

  // Bounds on the number of fully clear texels, both inclusive, out of 256 in a picture.
  struct AlphaCase {
    std::string file;
    int minClear, maxClear;  // texels of alpha 0
    bool allOpaqueSeeThrough;  // every texel of alpha above 0 is below 255
  };
  // Bounds of 0, 0 forbid clear texels. A false flag only skips the see-through check and does not
  // demand solid texels; water, with the flag set, must have each alpha between 1 and 254.
  const AlphaCase cases[] = {
      {"voxels/VoxelWater.png", 0, 0, true},
      {"voxels/VoxelLeaves.png", 4, 64, false},
      {"voxels/VoxelStone.png", 0, 0, false},
      {"voxels/VoxelGrass_side.png", 0, 0, false},
      // Icons stand on a clear background.
      {"items/stone.png", 20, 200, false},
      {"items/stone_sword.png", 100, 230, false},
      {"ui/heart_full.png", 60, 140, false},
      {"ui/heart_empty.png", 60, 140, false},
      {"ui/music_on.png", 100, 220, false},
      {"ui/music_off.png", 100, 220, false},
  };
  for (const AlphaCase& c : cases) {
    const Texels texels = ReadTexels(out / c.file);
    // Stops the test here on a failed read or wrong size, since Alpha() below would index past the
    // end of the data.
    ASSERT_EQ(texels.rgba.size(), 16u * 16u * 4u) << c.file;
    int clear = 0;
    bool seeThrough = true;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        clear += texels.Alpha(x, y) == 0 ? 1 : 0;
        seeThrough = seeThrough && texels.Alpha(x, y) < 255;
      }
    }
    EXPECT_GE(clear, c.minClear) << c.file;
    EXPECT_LE(clear, c.maxClear) << c.file;
    if (c.allOpaqueSeeThrough) {
      EXPECT_TRUE(seeThrough) << c.file;
    }
    if (c.file.starts_with("items/") || c.file.starts_with("ui/")) {
      EXPECT_EQ(texels.Alpha(0, 0), 0) << c.file << ": the corner is background";
    }
  }
}

// Item files the tool cannot draw: one message naming the item, exit code 2, nothing written
// outside the textures folder.
TEST_F(ArtToolTest, RefusesItemImagesItCannotDrawOrThatLeaveTheTexturesFolder) {
  // One refused item file. The label becomes both a folder name and the name of the captured
  // output, so it must be unique and valid in a path; message is a piece of text stderr must
  // contain.
  struct BadItems {
    std::string label;
    std::string json;
    std::string message;
  };
  // The escape case starts with textures/ and so passes a mere prefix test, but then climbs two
  // levels: from escape/deep/textures it would land in escape/escape.png. The clash case gives two
  // items one image file with different voxels to draw.
  const BadItems cases[] = {
      {"escape", R"({"Stone": {"image": "textures/../../escape.png", "spawnOnUse": "VoxelStone"}})", "\"Stone\""},
      {"outside", R"({"Stone": {"image": "items/stone.png", "spawnOnUse": "VoxelStone"}})", "inside textures/"},
      {"absolute", R"({"Stone": {"image": "/tmp/stone.png", "spawnOnUse": "VoxelStone"}})", "inside textures/"},
      {"notpng", R"({"Stone": {"image": "textures/items/stone.bmp", "spawnOnUse": "VoxelStone"}})", "inside textures/"},
      {"nodrawing", R"({"Ember Charm": {"image": "textures/items/ember_charm.png"}})", "ember_charm"},
      {"clash", R"({"A": {"image": "textures/items/x.png", "spawnOnUse": "VoxelStone"},
                   "B": {"image": "textures/items/x.png", "spawnOnUse": "VoxelSand"}})", "different picture"},
      {"notobject", R"([1, 2])", "not a JSON object"},
      {"broken", R"({"Stone": )", "items.json"},
  };
  for (const BadItems& c : cases) {
    const fs::path folder = dir_ / c.label;
    fs::create_directories(folder);
    {
      // The unnamed stream closes at the end of the statement, so the file is complete before the
      // program starts.
      std::ofstream(folder / "items.json") << c.json;
    }
    // Two levels below the case's folder, so that a picture climbing out of it would still land
    // inside dir_, where the checks can find it.
    const fs::path out = folder / "deep" / "textures";
    const Run run = Art({"--out", out.string(), "--items", (folder / "items.json").string()}, c.label);
    EXPECT_EQ(run.code, 2) << c.label;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.label << ": " << run.err;
    // One newline means one message, with no further errors following from the first.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.label << ": " << run.err;
    EXPECT_FALSE(fs::exists(folder / "escape.png")) << c.label;
    EXPECT_FALSE(fs::exists(out)) << c.label << ": nothing is written when the item file is refused";
  }
  // Where the climbing path would end if it were resolved from deep instead of deep/textures.
  EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
}

}  // namespace
}  // namespace vox
