// voxsand-map as a program: the picture and the column table it writes for a small region, player
// changes from a world.bin made with the world file writer, and the refusals of bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"
#include "game/persistence/Database.h"
#include "game/persistence/WorldFile.h"
#include "game/world/Terrain.h"
#include "game/world/WorldSettings.h"
#include "support/Process.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// One line of the table without its coordinates. topY is empty for a column with nothing left in
// it, whose tag is then Air. The defaulted comparison covers the three fields, so tests can
// compare whole columns.
struct CsvColumn {
  int32_t height = 0;
  std::optional<int32_t> topY;
  std::string tag;
  friend bool operator==(const CsvColumn&, const CsvColumn&) = default;
};

// Holds the table twice: order keeps the sequence of lines, columns gives access by (x, z). A
// coordinate listed twice makes order longer than columns, which is why the first test checks both
// sizes.
struct Csv {
  std::string header;
  std::vector<std::pair<int32_t, int32_t>> order;  // (x, z) line by line
  std::map<std::pair<int32_t, int32_t>, CsvColumn> columns;
};

Csv ReadCsv(const fs::path& path) {
  Csv csv;
  std::ifstream in(path);
  std::getline(in, csv.header);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream parts(line);
    for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    EXPECT_EQ(fields.size(), 5u) << line;
    // The failure is already recorded; skipping the line keeps the indexing below within the
    // fields.
    if (fields.size() != 5) continue;
    const std::pair<int32_t, int32_t> key{std::stoi(fields[0]), std::stoi(fields[1])};
    csv.order.push_back(key);
    CsvColumn column{std::stoi(fields[2]), std::nullopt, fields[4]};
    // stoi throws on empty text, so an empty field has to leave topY unset.
    if (!fields[3].empty()) column.topY = std::stoi(fields[3]);
    csv.columns[key] = column;
  }
  return csv;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Points at three bytes inside rgb, valid while the picture lives. In a picture 32 wide, pixel
  // (2, 1) starts at byte (1 * 32 + 2) * 3 = 102.
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture ReadPng(const fs::path& path) {
  Picture picture;
  int channels = 0;
  // Asks for three channels, so an alpha channel in the file would be dropped and At() can rely on
  // three bytes per pixel.
  stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels == nullptr) {
    ADD_FAILURE() << "not a picture: " << path;
    return picture;
  }
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

// The terrain settings from the game's own tuning file. Tests feed them to a Terrain of their own
// and compare its heights with the table the program wrote.
TerrainSettings AuthoredSettings() {
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  return TerrainSettingsFrom(tuning);
}

struct WorldChange {
  std::string tag;
  int32_t x, y, z;
};

// Runs the map program in a temporary folder per test. WorldDir prepares the input, Map runs the
// program, and the readers above turn its output files into values to compare.
class MapToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::FreshTempDir(std::string("map-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    std::optional<int> code;
    std::string err;
  };
  // Like a shell call: the label names the captured output files, and the code stays empty if the
  // program runs longer than 60 seconds.
  Run Map(std::vector<std::string> args, const std::string& label = "map") {
    args.insert(args.begin(), VOXSAND_MAP_EXE);
    test::Process process(args, dir_, label);
    Run run;
    run.code = process.Wait(std::chrono::seconds(60));
    run.err = process.Stderr();
    return run;
  }

  // A data directory whose world.bin holds the header and the changes.
  fs::path WorldDir(const std::string& name, const WorldHeader& header, const std::vector<WorldChange>& changes) {
    const fs::path dataDir = dir_ / name;
    // Uses the game's own writer, so the program is tested on the real file format. The callback
    // passes the changes on in the order given.
    Database(dataDir).SaveWorld(header, [&changes](const WorldEntryFn& entry) {
      for (const WorldChange& c : changes) entry(c.tag, c.x, c.y, c.z);
    });
    return dataDir;
  }

  fs::path dir_;
};

// Corners in the "wrong" order on purpose: the region is the rectangle between them.
TEST_F(MapToolTest, WritesThePictureAndOneLinePerColumnOfTheAuthoredWorld) {
  // Both corners belong to the region: x runs from -9 to 10 and z from -5 to 14, so 20 by 20
  // columns. That gives 400 lines in the table and, at scale 3, 60 pixels a side.
  const Run run = Map({"--region", "10,-5,-9,14", "--scale", "3", "--out", (dir_ / "map.png").string(), "--columns",
                       (dir_ / "map.csv").string()});
  ASSERT_EQ(run.code, 0) << run.err;

  const Picture picture = ReadPng(dir_ / "map.png");
  EXPECT_EQ(picture.width, 60);
  EXPECT_EQ(picture.height, 60);

  const Csv csv = ReadCsv(dir_ / "map.csv");
  EXPECT_EQ(csv.header, "x,z,height,topY,topTag");
  ASSERT_EQ(csv.order.size(), 400u);
  EXPECT_EQ(csv.columns.size(), 400u);
  // Lines follow the picture: z falls from row to row, and x rises within a row.
  EXPECT_EQ(csv.order.front(), std::make_pair(-9, 14));  // the picture's top left
  EXPECT_EQ(csv.order[1], std::make_pair(-8, 14));
  EXPECT_EQ(csv.order.back(), std::make_pair(10, -5));

  Terrain terrain;
  terrain.settings = AuthoredSettings();
  const TerrainSettings& s = terrain.settings;
  // Works out each column again with Terrain itself. The reported top may lie below the terrain
  // height but not above it, and its tag must be the kind Terrain predicts at that very cell.
  for (const auto& [key, column] : csv.columns) {
    EXPECT_EQ(column.height, terrain.SampleAt(key.first, key.second, s.bottom, s.top)) << key.first << "," << key.second;
    // Fatal, because topY is dereferenced in the lines below.
    ASSERT_TRUE(column.topY.has_value());
    EXPECT_LE(*column.topY, column.height);
    EXPECT_EQ(column.tag, VoxelKindTag(terrain.PredictAt(key.first, *column.topY, key.second)));
  }
}

// world.bin gives seed and changes; --set wins over it. The changed columns, and only they, change
// in the table and in the picture, where they sit at +x right and +z up.
TEST_F(MapToolTest, PlayerChangesFromTheWorldFileShowAndSetWinsOverItsSeed) {
  const std::vector<std::string> region = {"--region", "-6,-6,9,9"};
  // Runs the fixed region on a data folder and writes name.png and name.csv. Extra arguments go
  // last.
  const auto mapOf = [&](const fs::path& dataDir, const std::string& name, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = region;
    args.insert(args.end(), {"--data-dir", dataDir.string(), "--scale", "2", "--out", (dir_ / (name + ".png")).string(),
                             "--columns", (dir_ / (name + ".csv")).string()});
    args.insert(args.end(), extra.begin(), extra.end());
    const Run run = Map(args, name);
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
  };
  const WorldHeader header{4242, 0.25f, 7};
  // The baseline: the same header without changes, so differences from the second run come from
  // the changes alone.
  mapOf(WorldDir("plain", header, {}), "plain");
  const Csv plain = ReadCsv(dir_ / "plain.csv");
  const TerrainSettings s = AuthoredSettings();

  // A: a block three above the ground; B: its top cell emptied; C: emptied all the way down.
  std::optional<std::pair<int32_t, int32_t>> a, b, c;
  for (const auto& [key, column] : plain.columns) {
    // Keeps to columns well above the water threshold. The map is sorted by x and then z, so a, b
    // and c become the first three such columns, distinct and the same on each run.
    if (column.height < s.waterThresh + 3) continue;
    if (!a) {
      a = key;
    } else if (!b) {
      b = key;
    } else if (!c) {
      c = key;
    }
  }
  ASSERT_TRUE(a && b && c) << "no land in the region";
  const int32_t hA = plain.columns.at(*a).height, hB = plain.columns.at(*b).height, hC = plain.columns.at(*c).height;
  // The VoxelGold entry must be named on stderr, yet it still counts in the number of modified
  // voxels that the message reports.
  std::vector<WorldChange> changes = {{"VoxelWood", a->first, hA + 3, a->second},
                                      {"Air", b->first, hB, b->second},
                                      {"VoxelGold", 0, 40, 0}};
  // Empties column c from the bottom up to and including its ground height, so that nothing is
  // left to be the top.
  for (int32_t y = s.bottom; y <= hC; ++y) changes.push_back({"Air", c->first, y, c->second});
  const Run changedRun = mapOf(WorldDir("changed", header, changes), "changed");
  EXPECT_NE(changedRun.err.find("\"VoxelGold\""), std::string::npos) << changedRun.err;
  EXPECT_NE(changedRun.err.find("loading world 4242 with " + std::to_string(changes.size()) + " modified voxels"),
            std::string::npos)
      << changedRun.err;

  const Csv changed = ReadCsv(dir_ / "changed.csv");
  // height stays that of the generated terrain, while topY follows the changes: the wood floats at
  // hA + 3 above empty cells and still counts as the top.
  EXPECT_EQ(changed.columns.at(*a), (CsvColumn{hA, hA + 3, "VoxelWood"}));
  EXPECT_EQ(changed.columns.at(*b).height, hB);
  // With the top cell gone, the cell right below becomes the top.
  EXPECT_EQ(changed.columns.at(*b).topY, hB - 1);
  EXPECT_NE(changed.columns.at(*b).tag, "Air");
  EXPECT_EQ(changed.columns.at(*c), (CsvColumn{hC, std::nullopt, "Air"}));
  // Equal coordinates in equal order are needed before the lookups in plain below, where at()
  // throws on a missing key.
  ASSERT_EQ(changed.order, plain.order);
  for (const auto& [key, column] : changed.columns) {
    if (key != *a && key != *b && key != *c) {
      EXPECT_EQ(column, plain.columns.at(key)) << key.first << "," << key.second;
    }
  }

  const Picture before = ReadPng(dir_ / "plain.png");
  const Picture after = ReadPng(dir_ / "changed.png");
  // x and z both run from -6 to 9, so 16 columns at 2 pixels each make 32.
  ASSERT_EQ(before.width, 32);
  ASSERT_EQ(after.height, 32);
  for (int py = 0; py < after.height; ++py) {
    for (int px = 0; px < after.width; ++px) {
      // Turns a pixel back into its column. Pixel (5, 0) gives x = -6 + 5 / 2 = -4 and z = 9; the
      // last row, 31, gives z = 9 - 15 = -6.
      const std::pair<int32_t, int32_t> key{-6 + px / 2, 9 - py / 2};
      const bool same = std::equal(before.At(px, py), before.At(px, py) + 3, after.At(px, py));
      // Checks both directions: unchanged columns keep their colour, and the three changed ones
      // must get another.
      EXPECT_EQ(same, key != *a && key != *b && key != *c) << "pixel " << px << "," << py;
    }
  }

  // The file's seed made another world than the authored one; --set seed puts the authored one back
  // with the changes still applied.
  Terrain authored;
  authored.settings = s;
  size_t differing = 0;
  for (const auto& [key, column] : plain.columns) {
    differing += column.height != authored.SampleAt(key.first, key.second, s.bottom, s.top) ? 1 : 0;
  }
  // If the seeds 4242 and authored gave equal heights here, the override test below would pass
  // without proving anything.
  EXPECT_GT(differing, 0u);
  // Reads the folder of the second run again, so the file still says 4242 and only the option can
  // bring the authored heights back.
  mapOf(dir_ / "changed", "overridden", {"--set", "seed=" + std::to_string(s.seed)});
  const Csv overridden = ReadCsv(dir_ / "overridden.csv");
  for (const auto& [key, column] : overridden.columns) {
    EXPECT_EQ(column.height, authored.SampleAt(key.first, key.second, s.bottom, s.top));
  }
  const CsvColumn& wood = overridden.columns.at(*a);
  ASSERT_TRUE(wood.topY.has_value());
  // The authored ground at this column may be higher than in the other world and bury the wood. So
  // the top is at least hA + 3, and the tag is checked only when the wood itself is the top.
  EXPECT_GE(*wood.topY, hA + 3);
  if (*wood.topY == hA + 3) {
    EXPECT_EQ(wood.tag, "VoxelWood");
  }
}

// A world.bin cut short: a warning, the map of what was read, and the file untouched (the tool
// never moves or mends a server's file).
TEST_F(MapToolTest, AWorldFileCutShortGivesAWarningAndTheMapOfWhatWasRead) {
  // Two entries, so that cutting the end of the file damages the second and leaves the first
  // readable.
  const fs::path dataDir = WorldDir("torn", {1337, 0.25f, 7}, {{"VoxelWood", 2, 60, 3}, {"VoxelLeaves", 3, 60, 3}});
  const fs::path file = Database(dataDir).WorldPath();
  fs::resize_file(file, fs::file_size(file) - 4);
  std::ifstream in(file, std::ios::binary);
  // Taken after the cut and before the run, to show that the program leaves even a damaged file as
  // it is.
  const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  const Run run = Map({"--data-dir", dataDir.string(), "--region", "0,0,5,5", "--out", (dir_ / "torn.png").string(),
                       "--columns", (dir_ / "torn.csv").string()});
  EXPECT_EQ(run.code, 0) << run.err;
  // A short file is a warning and not a refusal: the exit code is 0 and the map is still written.
  EXPECT_NE(run.err.find("warning: cannot read " + file.string() + " to its end"), std::string::npos) << run.err;

  const Csv csv = ReadCsv(dir_ / "torn.csv");
  EXPECT_EQ(csv.columns.at({2, 3}).tag, "VoxelWood");
  EXPECT_EQ(csv.columns.at({2, 3}).topY, 60);
  // The damaged entry must be left out, so its column keeps what the terrain gives it.
  EXPECT_NE(csv.columns.at({3, 3}).tag, "VoxelLeaves");
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), before);
  // world.bin must be the only entry in its folder, so the program left no backup or temporary
  // file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(MapToolTest, BadArgumentsGiveOneMessageAndExitCode2) {
  const std::string out = (dir_ / "bad.png").string();
  // Creates a folder at the path where the world file is expected, for the row about a folder as
  // world.bin.
  fs::create_directories(dir_ / "blocked" / "Database" / "world.bin");
  std::ofstream(dir_ / "plain-file") << "not a folder";
  const std::vector<std::string> good = {"--region", "0,0,3,3", "--out", out};
  // One refused command line; says is text that stderr must contain, usually the option or path at
  // fault.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  // Corners are inclusive, so 0 to 16384 is 16385 columns, one more than the limit, and so is
  // -16384 to 0. From 0 to 16383 is allowed as a region, but at scale 2 it would need 32768 pixels
  // a side. 3000000000 is beyond the largest 32-bit signed number, 2147483647.
  const Row rows[] = {
      {"unknown flag", {"--region", "0,0,3,3", "--out", out, "--bogus"}, "--bogus"},
      {"three numbers", {"--region", "1,2,3", "--out", out}, "--region"},
      {"five numbers", {"--region", "1,2,3,4,5", "--out", out}, "--region"},
      {"not numbers", {"--region", "a,b,c,d", "--out", out}, "--region"},
      {"an empty number", {"--region", "1,,3,4", "--out", out}, "--region"},
      {"a space", {"--region", "1, 2,3,4", "--out", out}, "--region"},
      {"past 32 bits", {"--region", "0,0,3000000000,3", "--out", out}, "--region"},
      {"too large", {"--region", "0,0,16384,3", "--out", out}, "16384"},
      {"too large downwards", {"--region", "3,-16384,0,0", "--out", out}, "16384"},
      {"scale 0", {"--region", "0,0,3,3", "--out", out, "--scale", "0"}, "--scale"},
      {"scale 65", {"--region", "0,0,3,3", "--out", out, "--scale", "65"}, "--scale"},
      {"picture too large", {"--region", "0,0,16383,16383", "--out", out, "--scale", "2"}, "too large"},
      {"unknown --set key", {"--region", "0,0,3,3", "--out", out, "--set", "nosuchkey=1"}, "nosuchkey"},
      {"bad --set value", {"--region", "0,0,3,3", "--out", out, "--set", "seed=abc"}, "WorldGenerator.seed"},
      {"--set without =", {"--region", "0,0,3,3", "--out", out, "--set", "seed"}, "KEY=VALUE"},
      {"missing data dir", {"--region", "0,0,3,3", "--out", out, "--data-dir", (dir_ / "nowhere").string()}, "nowhere"},
      {"data dir is a file", {"--region", "0,0,3,3", "--out", out, "--data-dir", (dir_ / "plain-file").string()},
       "not a folder"},
      {"a folder as world.bin", {"--region", "0,0,3,3", "--out", out, "--data-dir", (dir_ / "blocked").string()},
       "is a folder"},
      {"unwritable picture", {"--region", "0,0,3,3", "--out", (dir_ / "no" / "x.png").string()}, "x.png"},
      {"unwritable table", {"--region", "0,0,3,3", "--out", out, "--columns", (dir_ / "no" / "x.csv").string()},
       "x.csv"},
      {"no --out", {"--region", "0,0,3,3"}, "--out"},
      {"no --region", {"--out", out}, "--region"},
  };
  for (const Row& row : rows) {
    const Run run = Map(row.args, "bad");
    EXPECT_EQ(run.code, 2) << row.name << ": " << run.err;
    EXPECT_EQ(run.err.rfind("voxsand-map: ", 0), 0u) << row.name << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << row.name << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.name << ": " << run.err;
    // Holds for the unwritable table as well: the picture must not be left behind when only the
    // table fails.
    EXPECT_FALSE(fs::exists(out)) << row.name;
    // Does nothing when the file is absent. After a failed row it clears the picture, so the
    // following rows are judged by themselves.
    fs::remove(out);
  }
  // The same flags without the fault work.
  EXPECT_EQ(Map(good).code, 0);
}

}  // namespace
}  // namespace vox
