#pragma once
// The terrain a map shows, put together the way the server does it: the authored generator
// settings (tuning section "WorldGenerator"), then a data directory's world.bin (its seed,
// frequency and octaves replace the authored ones, its entries are the player changes), then the
// command line's --set values, which win over both.
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Tuning.h"
#include "game/world/Terrain.h"

namespace vox {

// A data directory that cannot be read at all.
struct MapWorldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MapWorld {
  Terrain terrain;
  std::vector<std::string> notes;     // what was read, for the user
  std::vector<std::string> warnings;  // unknown tags, a world file not readable to its end
};

// tuning: the authored values with --set applied; setKeys: the full keys ("WorldGenerator.seed")
// that --set named. Only reads: a world.bin that cannot be read to its end gives a warning, keeps
// what was read and stays as it is. Throws MapWorldError when dataDir is not a readable folder or
// something other than a file stands at its world.bin.
MapWorld LoadMapWorld(const Tuning& tuning, const std::set<std::string>& setKeys,
                      const std::optional<std::filesystem::path>& dataDir);

}  // namespace vox
