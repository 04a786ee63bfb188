// The world file of the player changes: read at the server's start, written every save period
// and at a graceful stop.
#include "game/world/WorldChanges.h"

#include <array>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "game/persistence/Database.h"
#include "game/world/WorldSettings.h"

namespace vox {

namespace {
// Error lines for entries of unknown kinds, one each up to this many, then one line for the rest.
constexpr size_t kLoggedUnknownEntries = 100;
}  // namespace

bool WorldChanges::LoadWorld(const Database& database,
                             const std::vector<const TemplateRegistry::Entry*>& voxelTemplates) {
  spdlog::info("searching for world in: {}", database.WorldPath().string());
  auto onHeader = [this](const WorldHeader& header, int32_t entries) {
    TerrainSettings saved = terrain_.settings;
    saved.seed = header.seed;
    saved.frequency = header.frequency;
    saved.octaves = header.octaves;
    // Settings no world can run with (octaves in the billions would never finish a column) mean
    // the file is not what it should be: it is kept aside, unread, like a torn one.
    if (std::vector<std::string> problems = NoiseProblems(saved); !problems.empty()) {
      throw WorldFileError("unusable world settings: " + problems.front());
    }
    terrain_.settings = saved;
    spdlog::info("loading world {} with {} modified voxels", header.seed, entries);
  };
  // Which kinds the templates can stand for, found once: a file holds up to millions of entries.
  std::array<bool, kVoxelKindCount> known{};
  known[static_cast<size_t>(VoxelKind::Air)] = true;
  for (const TemplateRegistry::Entry* entry : voxelTemplates) {
    if (std::optional<VoxelKind> kind = VoxelKindFromTag(entry->authored.value("tag", std::string()))) {
      known[static_cast<size_t>(*kind)] = true;
    }
  }
  auto onEntry = [&](std::string_view tag, int32_t x, int32_t y, int32_t z) {
    const CellKey cell{x, y, z};
    if (std::optional<VoxelKind> kind = VoxelKindFromTag(tag); kind && known[static_cast<size_t>(*kind)]) {
      Record(cell, *kind);
      return;
    }
    // Kept as it was and written back by every save: a server started without some template
    // (an older or a trimmed build) must not erase what another build can show.
    if (unknownEntries_.size() < kLoggedUnknownEntries) {
      spdlog::error("cant load world because no voxel with tag {} found", LogText(tag));
    }
    unknownEntries_.push_back(WorldSnapshot::TaggedEntry{std::string(tag), cell});
  };
  unknownEntries_.clear();
  try {
    WorldLoadResult result = database.LoadWorld(onHeader, onEntry);
    if (unknownEntries_.size() > kLoggedUnknownEntries) {
      spdlog::error("{} more entries with tags no voxel has; they are kept in the world file",
                    unknownEntries_.size() - kLoggedUnknownEntries);
    }
    if (result.status == WorldLoadResult::Status::Loaded) spdlog::info("loaded world");
    // The first save's copy then lands in memory the system has already handed over.
    copy_ = std::make_shared<CellChanges>(terrain_.modified);
    return true;
  } catch (const DatabaseError& error) {
    saveRefused_ = true;
    spdlog::error("the world file cannot be read and stays where it is; the world will not be saved in this run: {}",
                  error.what());
    return false;
  }
}

void WorldChanges::LogSaveRefused() {
  spdlog::error("world not saved: the world file that could not be read is still in the way");
}

bool WorldChanges::SaveWorld(const Database& database) {
  if (saveRefused_) {
    LogSaveRefused();
    return false;
  }
  const TerrainSettings& s = terrain_.settings;
  auto entries = [this](const WorldEntryFn& write) {
    // Entries of unknown kinds first: a change made since to the same cell comes later and wins.
    for (const WorldSnapshot::TaggedEntry& entry : unknownEntries_) write(entry.tag, entry.cell.x, entry.cell.y, entry.cell.z);
    for (const auto& [cell, kind] : terrain_.modified) write(VoxelKindTag(kind), cell.x, cell.y, cell.z);
  };
  try {
    database.SaveWorld(WorldHeader{s.seed, s.frequency, s.octaves}, entries,
                       unknownEntries_.size() + terrain_.modified.size());
  } catch (const std::exception& error) {
    spdlog::error("world not saved: {}", error.what());
    return false;
  }
  spdlog::info("saved game world");
  return true;
}

WorldSnapshot WorldChanges::Snapshot() {
  const TerrainSettings& s = terrain_.settings;
  // Two flat arrays copied: a few milliseconds for a million changes.
  if (copy_ == nullptr || copy_.use_count() > 1) {
    copy_ = std::make_shared<CellChanges>(terrain_.modified);
  } else {
    *copy_ = terrain_.modified;
  }
  return WorldSnapshot{WorldHeader{s.seed, s.frequency, s.octaves}, unknownEntries_, copy_};
}

std::unique_ptr<WorldSave> WorldChanges::StartSave(const Database& database,
                                                   std::chrono::steady_clock::duration budget) {
  if (saveRefused_) {
    LogSaveRefused();
    return nullptr;
  }
  return std::make_unique<WorldSave>(database, Snapshot(), budget);
}

}  // namespace vox
