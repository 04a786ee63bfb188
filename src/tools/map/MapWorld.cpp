/*
 * Builds the terrain a map is drawn from: the tuning's settings, then, when a data folder is
 * given, the header and changed voxels of its world file. ReadWorld drives the work through two
 * callbacks, the first settling the settings before the second stores entries. What the user
 * should hear is gathered as notes and warnings in the result, while an unreadable folder or a
 * DatabaseError becomes a MapWorldError.
 */
#include "MapWorld.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "game/persistence/Database.h"
#include "game/persistence/XmlText.h"
#include "game/world/VoxelKind.h"
#include "game/world/WorldSettings.h"

namespace vox {

namespace {

void CheckReadableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (error) throw MapWorldError("cannot read the data directory " + folder.string() + ": " + error.message());
  if (!std::filesystem::is_directory(status)) {
    throw MapWorldError("cannot read the data directory " + folder.string() + ": not a folder");
  }
  // Being a folder does not mean it can be listed; opening an iterator finds a permission problem
  // now, with a clear message.
  std::filesystem::directory_iterator listing(folder, error);
  if (error) throw MapWorldError("cannot read the data directory " + folder.string() + ": " + error.message());
}

}  // namespace

MapWorld LoadMapWorld(const Tuning& tuning, const std::set<std::string>& setKeys,
                      const std::optional<std::filesystem::path>& dataDir) {
  MapWorld world;
  world.terrain.settings = TerrainSettingsFrom(tuning);
  if (!dataDir) return world;
  CheckReadableFolder(*dataDir);

  const Database database(*dataDir);
  TerrainSettings& settings = world.terrain.settings;
  // Distinct unknown tags are counted up to a few; a file of junk tags gives a few lines, not
  // a million.
  constexpr size_t kNamedUnknownTags = 8;
  // Limits only the space reserved up front, to 4,194,304 entries; the map still grows past it
  // when the file really holds more.
  constexpr size_t kMaxReserved = size_t{1} << 22;
  std::map<std::string, size_t> unknownTags;
  size_t otherUnknown = 0;
  WorldLoadResult result;
  try {
    result = database.ReadWorld(
        [&](const WorldHeader& header, int32_t count) {
          // Works on a copy, so refused settings never reach world.terrain. A key named in setKeys
          // keeps its tuning value over the one in the header.
          TerrainSettings saved = settings;
          if (setKeys.count("WorldGenerator.seed") == 0) saved.seed = header.seed;
          if (setKeys.count("WorldGenerator.frequency") == 0) saved.frequency = header.frequency;
          if (setKeys.count("WorldGenerator.octaves") == 0) saved.octaves = header.octaves;
          // As the server does: a file whose settings no world can run with is not read further.
          if (std::vector<std::string> problems = NoiseProblems(saved); !problems.empty()) {
            throw WorldFileError("unusable world settings: " + problems.front());
          }
          settings = saved;
          world.notes.push_back("loading world " + std::to_string(header.seed) + " with " + std::to_string(count) +
                                " modified voxels from " + database.WorldPath().string());
          // The count comes from the file: believed only so far, so a forged one cannot ask for
          // gigabytes before a single entry is read.
          world.terrain.modified.reserve(std::min<size_t>(static_cast<size_t>(count), kMaxReserved));
        },
        [&](std::string_view tag, int32_t x, int32_t y, int32_t z) {
          if (const std::optional<VoxelKind> kind = VoxelKindFromTag(tag)) {
            // Assignment rather than insertion: when a cell appears twice, the later entry wins.
            // Air is stored as well, since an emptied cell is a change too.
            world.terrain.modified[CellKey{x, y, z}] = *kind;
          } else if (const auto it = unknownTags.find(QuoteForMessage(tag)); it != unknownTags.end()) {
            ++it->second;
          } else if (unknownTags.size() < kNamedUnknownTags) {
            unknownTags.emplace(QuoteForMessage(tag), 1);
          } else {
            // Reached from the ninth distinct unknown tag on. Tags already in the map were matched
            // above and go on being counted by name.
            ++otherUnknown;
          }
        });
  } catch (const DatabaseError& error) {
    throw MapWorldError(error.what());
  }

  if (result.status == WorldLoadResult::Status::NoFile) {
    world.notes.push_back("no " + database.WorldPath().string() + ": the generated world without player changes");
  }
  // The map is ordered, so the warnings come out by quoted tag and not in file order.
  for (const auto& [tag, count] : unknownTags) {
    world.warnings.push_back("skipped " + std::to_string(count) + " world entries with the unknown tag " + tag);
  }
  if (otherUnknown > 0) {
    world.warnings.push_back("skipped " + std::to_string(otherUnknown) + " world entries with other unknown tags");
  }
  // Not an error for a map: the entries stored before the break stay in world.terrain, and the
  // warning says the picture may be incomplete.
  if (result.status == WorldLoadResult::Status::Broken) {
    world.warnings.push_back("cannot read " + database.WorldPath().string() + " to its end (" + result.problem +
                             "); showing what was read");
  }
  return world;
}

}  // namespace vox
