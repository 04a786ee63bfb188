// voxsand-map: a top-down PNG of a world, from the same terrain rule as the server.
//
//   voxsand-map [--data-dir DIR] [--set KEY=VALUE ...] --region X0,Z0,X1,Z1 --out FILE.png
//               [--scale N] [--columns FILE.csv]
//
// Exit code 0 when the picture (and the table) were written, 2 with one message on stderr for bad
// arguments or a file that cannot be read or written. The tool only reads the data directory.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "ColumnScan.h"
#include "MapPicture.h"
#include "MapRegion.h"
#include "MapWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"
#include "game/world/VoxelKind.h"
#include "../common/CommandLine.h"

namespace {

constexpr std::string_view kTool = "voxsand-map";

int Fail(const std::string& message) { return vox::tools::Fail(kTool, message); }

// The full key ("Class.field") that a --set key names; the key has already been accepted by
// Tuning::Set, so a bare field name is unique.
std::string FullTuningKey(const vox::Tuning& tuning, const std::string& key) {
  // A key with a dot is taken as full. Otherwise the first key whose part after the dot matches is
  // returned, so "seed" becomes "WorldGenerator.seed".
  if (key.find('.') != std::string::npos) return key;
  for (const std::string& full : tuning.Keys()) {
    if (full.substr(full.find('.') + 1) == key) return full;
  }
  // Reached when no key matches; the name goes back as it was given.
  return key;
}

// Drops the result of fclose, so it serves the paths that give a file up. A file that must be
// complete goes through Finish instead.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the file and reports whether everything written reached it.
bool Finish(File& file) {
  // The error flag is read first because the stream is gone after fclose. release() takes the
  // pointer from the owner, so the deleter can't close it a second time, and fclose stands left of
  // && so that it runs even when ok is false.
  const bool ok = std::ferror(file.get()) == 0;
  return std::fclose(file.release()) == 0 && ok;
}

// Appends without regard to locale, so no grouping marks get into the CSV. The longest int64_t
// takes 20 characters with its sign, so 24 are enough and the error code needs no look.
void AppendInt(std::string& line, int64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, end);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "voxsand-map: a top-down PNG of a world. Each column is coloured by the kind of its highest "
      "non-air cell (player changes included) and is lighter the higher that cell stands. +x is to "
      "the right, +z is up."};
  std::optional<std::string> dataDir;
  std::vector<std::string> sets;
  std::string regionText;
  std::string outPath;
  int scale = 1;
  std::optional<std::string> columnsPath;
  app.add_option("--data-dir", dataDir,
                 "Data directory of a server: its Database/world.bin gives seed, frequency, octaves and the "
                 "player changes (default: the authored settings, no changes)")
      ->type_name("DIR");
  app.add_option("--set", sets, "Override a tuning value, e.g. --set seed=42 or --set WorldGenerator.seed=42 "
                                "(repeatable; wins over world.bin)")
      ->type_name("KEY=VALUE");
  app.add_option("--region", regionText, "Columns to show, both corners included, at most 16384 on a side")
      ->required()
      ->type_name("X0,Z0,X1,Z1");
  app.add_option("--out", outPath, "The PNG to write")->required()->type_name("FILE.png");
  app.add_option("--scale", scale, "Pixels per column on a side, 1 to 64 (default 1)")
      ->check(CLI::Range(1, 64))
      ->type_name("N");
  app.add_option("--columns", columnsPath,
                 "Also write one CSV line per column, x,z,height,topY,topTag, in the picture's order (rows "
                 "from the largest z down, x ascending)")
      ->type_name("FILE.csv");
  if (const std::optional<int> exit = vox::tools::ParseCommandLine(app, argc, argv, kTool)) return *exit;

  std::string error;
  const std::optional<vox::MapRegion> region = vox::ParseRegion(regionText, error);
  if (!region) return Fail(error);
  // The scale counts on both sides: 1000 x 500 columns at scale 4 make 4000 x 2000, or 8,000,000
  // pixels. Checking here refuses the picture before an output file is created or emptied.
  if (region->Width() * scale * region->Depth() * scale > vox::MapPicture::kMaxPixels) {
    return Fail("a picture of " + std::to_string(region->Width() * scale) + " x " +
                std::to_string(region->Depth() * scale) + " pixels is too large (at most " +
                std::to_string(vox::MapPicture::kMaxPixels) + " pixels; use a smaller --region or --scale)");
  }

  vox::Tuning tuning;
  std::set<std::string> setKeys;
  std::optional<vox::MapWorld> world;
  try {
    tuning.Load(vox::LoadJsonFile(vox::AssetsDir() / "tuning.json"));
    // The authored file is loaded before this loop, so that the assignments land on top of it.
    for (const std::string& assignment : sets) {
      const size_t equals = assignment.find('=');
      // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". A missing '=' or an
      // empty key is refused here, while an empty value is passed on to Set.
      if (equals == std::string::npos || equals == 0) return Fail("bad --set " + assignment + " (use KEY=VALUE)");
      const std::string key = assignment.substr(0, equals);
      tuning.Set(key, assignment.substr(equals + 1));
      // Must follow Set, which throws on a key it doesn't accept. LoadMapWorld expects full keys
      // here, to tell which values world.bin may not replace.
      setKeys.insert(FullTuningKey(tuning, key));
    }
    world = vox::LoadMapWorld(tuning, setKeys,
                              dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }
  for (const std::string& note : world->notes) std::cerr << "voxsand-map: " << note << "\n";
  for (const std::string& warning : world->warnings) std::cerr << "voxsand-map: warning: " << warning << "\n";

  // Both outputs are opened before the work, so an unwritable path fails at once.
  File png(std::fopen(outPath.c_str(), "wb"));
  // Mode "wb" empties an existing picture at this point, so a later failure can't bring the old
  // one back.
  if (!png) return Fail("cannot write " + outPath + ": " + std::strerror(errno));
  File csv;
  if (columnsPath) {
    csv.reset(std::fopen(columnsPath->c_str(), "wb"));
    if (!csv) {
      // Closing and removing the picture can change errno, so the reason is kept first.
      const int reason = errno;
      png.reset();
      std::remove(outPath.c_str());
      return Fail("cannot write " + *columnsPath + ": " + std::strerror(reason));
    }
    std::fputs("x,z,height,topY,topTag\n", csv.get());
  }
  // Gives up both outputs, so that a failed run leaves no partial file behind. Each is closed
  // before it is removed, as some systems refuse to delete an open file. Callers build the
  // message, errno included, before this body runs, so the cleanup can't alter the reason. A file
  // that Finish has already closed is null here and its reset does nothing.
  const auto failOutputs = [&](const std::string& message) {
    png.reset();
    std::remove(outPath.c_str());
    if (columnsPath) {
      csv.reset();
      std::remove(columnsPath->c_str());
    }
    return Fail(message);
  };

  const auto columns = static_cast<int>(region->Width());
  const auto rows = static_cast<int>(region->Depth());
  // The terrain is moved out of world, so from here on its settings are asked of the scanner.
  vox::ColumnScanner scanner(std::move(world->terrain));
  vox::MapPicture picture(columns, rows, scale);
  std::string lines;
  for (int row = 0; row < rows; ++row) {
    // Rows run down the picture while z falls: with z from 0 to 9, row 0 shows z = 9 and row 9
    // shows z = 0.
    const int32_t z = region->maxZ - row;
    lines.clear();
    for (int column = 0; column < columns; ++column) {
      const int32_t x = region->minX + column;
      const vox::ColumnTop top = scanner.At(x, z);
      picture.Paint(column, row, vox::ColumnColour(top, scanner.Settings()));
      // Without a table the pixel is all that is needed, so the text is skipped.
      if (!csv) continue;
      AppendInt(lines, x);
      lines += ',';
      AppendInt(lines, z);
      lines += ',';
      AppendInt(lines, top.height);
      lines += ',';
      // A column without a topY leaves the field empty: two commas meet and the line still has
      // five fields.
      if (top.topY) AppendInt(lines, *top.topY);
      lines += ',';
      lines += vox::VoxelKindTag(top.kind);
      lines += '\n';
    }
    // Each row is written in one piece; a count short of its length is a failure.
    if (csv && std::fwrite(lines.data(), 1, lines.size(), csv.get()) != lines.size()) {
      return failOutputs("cannot write " + *columnsPath + ": " + std::strerror(errno));
    }
  }

  // Buffered bytes may reach the disk only on closing, so the table counts as written only once
  // Finish agrees.
  if (csv && !Finish(csv)) return failOutputs("cannot write " + *columnsPath + ": " + std::strerror(errno));
  // If WritePng fails, Finish is not called and failOutputs closes the file. An empty error text
  // means the reason has to come from errno.
  if (!picture.WritePng(png.get(), error) || !Finish(png)) {
    return failOutputs("cannot write " + outPath + (error.empty() ? ": " + std::string(std::strerror(errno)) : ": " + error));
  }
  return 0;
}
