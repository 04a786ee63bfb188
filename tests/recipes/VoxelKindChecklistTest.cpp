// The voxel-kind recipe's checklist, checked over the real list of kinds: the enum cannot take a
// scratch kind without changing the game, so every row of kVoxelKindRows must have what the
// recipe asks of a new one. A kind missing a step fails with a message naming that step.
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MapPicture.h"
#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"
#include "game/data/ItemTemplate.h"
#include "game/persistence/Database.h"
#include "game/session/GameTemplates.h"
#include "game/world/Structure.h"
#include "game/world/Terrain.h"
#include "game/world/VoxelKind.h"
#include "game/world/WorldChanges.h"
#include "game/world/WorldSettings.h"
#include "support/LogCapture.h"
#include "support/Process.h"

namespace vox::test {
namespace {

// What the tree offers each kind, gathered from the real files and code.
struct KindSources {
  std::set<std::string> voxelTemplateTags;  // tags of the "Voxel"-built templates
  std::array<Rgb, kVoxelKindCount> colours{};
  std::set<VoxelKind> fromTerrain, fromStructures, fromPlacement;
  std::set<VoxelKind> roundTrips;  // kinds whose world-file entry loads back as the same kind
  std::set<VoxelKind> withPicture;  // kinds with assets/textures/voxels/<tag>.png
};

// The steps of the recipe that a kind lacks, each named as the recipe names it.
std::vector<std::string> MissingSteps(VoxelKind kind, const KindSources& sources) {
  const std::string tag(VoxelKindTag(kind));
  std::vector<std::string> missing;
  if (sources.voxelTemplateTags.count(tag) == 0) {
    missing.push_back("voxel template: assets/templates.json has no \"builder\": \"Voxel\" template tagged " + tag);
  }
  const Rgb colour = sources.colours[static_cast<size_t>(kind)];
  for (const VoxelKindRow& other : kVoxelKindRows) {
    if (other.kind != kind && sources.colours[static_cast<size_t>(other.kind)] == colour) {
      missing.push_back("map colour: its row in src/tools/map/MapPicture.cpp has the colour of " +
                        std::string(other.tag));
      break;
    }
  }
  if (sources.fromTerrain.count(kind) == 0 && sources.fromStructures.count(kind) == 0 &&
      sources.fromPlacement.count(kind) == 0) {
    missing.push_back("place in the world: neither the terrain rule (src/game/world/Terrain.h), a structure "
                      "(assets/structures.json) nor an item's spawnOnUse (assets/items.json) makes it");
  }
  if (sources.withPicture.count(kind) == 0) {
    missing.push_back("art: assets/textures/voxels/" + tag + ".png is missing (a row in kKindDrawers of "
                      "src/tools/art/VoxelFaces.cpp, then voxsand-art --out assets/textures)");
  }
  if (sources.roundTrips.count(kind) == 0) {
    missing.push_back("world file: an entry tagged " + tag + " does not load back as that kind");
  }
  return missing;
}

std::vector<const TemplateRegistry::Entry*> VoxelTemplates() {
  std::vector<const TemplateRegistry::Entry*> voxels;
  for (const TemplateRegistry::Entry* entry : GameTemplates().Entries()) {
    if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
  }
  return voxels;
}

std::optional<VoxelKind> KindOfTemplate(const TemplateRegistry::Entry* entry) {
  if (entry == nullptr) return std::nullopt;
  return VoxelKindFromTag(entry->authored.value("tag", std::string()));
}

// Every kind the terrain rule gives with the authored settings, over every column height and
// cell, with shore neighbours at and off the water's level.
std::set<VoxelKind> TerrainKinds() {
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  const TerrainSettings s = TerrainSettingsFrom(tuning);
  std::set<VoxelKind> kinds;
  for (int32_t neighbour : {s.waterThresh, s.waterThresh + 1}) {
    for (int32_t h = s.bottom; h <= s.top; ++h) {
      for (int32_t y = s.bottom; y <= s.top; ++y) {
        kinds.insert(KindFromHeights(s, 0, y, 0, h, [&](int32_t, int32_t) { return neighbour; }));
      }
    }
  }
  return kinds;
}

// Kinds whose world-file entries, written and read back through the voxel templates, come back.
std::set<VoxelKind> RoundTrippingKinds() {
  const std::filesystem::path dir = FreshTempDir("recipes-voxel-kinds");
  Database database(dir);
  Terrain written;
  WorldChanges writer(written);
  for (size_t i = 0; i < kVoxelKinds.size(); ++i) {
    writer.Record(CellKey{static_cast<int32_t>(i), 30, -2}, kVoxelKinds[i]);
  }
  EXPECT_TRUE(writer.SaveWorld(database));
  Terrain read;
  WorldChanges reader(read);
  EXPECT_TRUE(reader.LoadWorld(database, VoxelTemplates()));
  std::set<VoxelKind> kinds;
  for (size_t i = 0; i < kVoxelKinds.size(); ++i) {
    auto it = read.modified.find(CellKey{static_cast<int32_t>(i), 30, -2});
    if (it != read.modified.end() && it->second == kVoxelKinds[i]) kinds.insert(kVoxelKinds[i]);
  }
  std::filesystem::remove_all(dir);
  return kinds;
}

KindSources RealSources() {
  KindSources sources;
  for (const TemplateRegistry::Entry* entry : VoxelTemplates()) {
    sources.voxelTemplateTags.insert(entry->authored.value("tag", std::string()));
  }
  for (const VoxelKindRow& row : kVoxelKindRows) sources.colours[static_cast<size_t>(row.kind)] = KindColour(row.kind);
  sources.fromTerrain = TerrainKinds();
  for (const Structure& structure : LoadStructures(LoadJsonFile(AssetsDir() / "structures.json"), GameTemplates()).structures) {
    for (uint32_t assetId : structure.voxels) {
      if (auto kind = KindOfTemplate(assetId != 0 ? GameTemplates().FindById(assetId) : nullptr)) {
        sources.fromStructures.insert(*kind);
      }
    }
  }
  for (const auto& [name, item] : ItemTemplate::dict()) {
    if (auto kind = KindOfTemplate(item.spawnOnUse.empty() ? nullptr : GameTemplates().Find(item.spawnOnUse))) {
      sources.fromPlacement.insert(*kind);
    }
  }
  sources.roundTrips = RoundTrippingKinds();
  for (VoxelKind kind : kVoxelKinds) {
    if (std::filesystem::is_regular_file(AssetsDir() / "textures" / "voxels" / (std::string(VoxelKindTag(kind)) + ".png"))) {
      sources.withPicture.insert(kind);
    }
  }
  return sources;
}

TEST(VoxelKindChecklist, EveryKindHasEveryStepOfTheRecipe) {
  LogCapture log;
  const KindSources sources = RealSources();
  for (VoxelKind kind : kVoxelKinds) {
    std::string steps;
    for (const std::string& step : MissingSteps(kind, sources)) steps += "\n  " + step;
    EXPECT_TRUE(steps.empty()) << VoxelKindTag(kind) << " lacks:" << steps;
  }
  // What the code allows today: wood and leaves come only from trees and from players.
  EXPECT_EQ(sources.fromTerrain.count(VoxelKind::Wood) + sources.fromTerrain.count(VoxelKind::Leaves), 0u);
  EXPECT_EQ(sources.fromStructures, (std::set<VoxelKind>{VoxelKind::Wood, VoxelKind::Leaves}));
}

TEST(VoxelKindChecklist, AKindMissingAStepIsToldWhichOne) {
  LogCapture log;
  const KindSources real = RealSources();
  struct Case {
    const char* name;
    VoxelKind kind;
    void (*remove)(KindSources&, VoxelKind);
    const char* step;
  };
  const Case cases[] = {
      {"no template", VoxelKind::Sand, [](KindSources& s, VoxelKind) { s.voxelTemplateTags.erase("VoxelSand"); },
       "voxel template: "},
      {"the colour of another kind", VoxelKind::Dirt,
       [](KindSources& s, VoxelKind k) { s.colours[static_cast<size_t>(k)] = s.colours[size_t{0}]; }, "map colour: "},
      {"made by nothing", VoxelKind::Wood,
       [](KindSources& s, VoxelKind k) {
         s.fromStructures.erase(k);
         s.fromPlacement.erase(k);
       },
       "place in the world: "},
      {"placed only", VoxelKind::Snow,
       [](KindSources& s, VoxelKind k) { s.fromTerrain.erase(k); }, nullptr},
      {"no picture", VoxelKind::Water, [](KindSources& s, VoxelKind k) { s.withPicture.erase(k); }, "art: "},
      {"lost in the world file", VoxelKind::Leaves, [](KindSources& s, VoxelKind k) { s.roundTrips.erase(k); },
       "world file: "},
  };
  for (const Case& c : cases) {
    KindSources sources = real;
    c.remove(sources, c.kind);
    const std::vector<std::string> missing = MissingSteps(c.kind, sources);
    if (c.step == nullptr) {
      EXPECT_TRUE(missing.empty()) << c.name << ": a kind that players place needs no terrain place";
      continue;
    }
    ASSERT_EQ(missing.size(), 1u) << c.name;
    EXPECT_EQ(missing[0].rfind(c.step, 0), 0u) << c.name << ": " << missing[0];
  }
}

}  // namespace
}  // namespace vox::test
