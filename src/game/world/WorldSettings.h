#pragma once
// The terrain settings as the world can run with them. Authored values, `--set` overrides and the
// header of a world file all pass through here, on the server and in the map tool alike, so both
// build the same world from the same values.
#include <string>
#include <vector>

#include "game/world/Terrain.h"

namespace vox {

class Tuning;

inline constexpr int32_t kMaxOctaves = 64;
// Heights are kept within this magnitude: a column is walked cell by cell from bottom to top.
inline constexpr int32_t kMaxWorldHeight = 1024;

// The "WorldGenerator" values of the tuning file (and its overrides), made workable.
TerrainSettings TerrainSettingsFrom(const Tuning& tuning, std::vector<std::string>* problems = nullptr);

// What keeps the world from running with these noise settings ("octaves 2000000000 is not 0 to
// 64", ...); empty when they are usable.
std::vector<std::string> NoiseProblems(const TerrainSettings& settings);

// Brings the settings into a workable range, one message per change: a non-finite or non-positive
// frequency becomes 0.25, octaves are cut to 0..64, heights to +-1024, and the height thresholds
// are forced into their order top > snow > dirt > sand > water > bottom from the top down.
std::vector<std::string> MakeWorkable(TerrainSettings& settings);

}  // namespace vox
