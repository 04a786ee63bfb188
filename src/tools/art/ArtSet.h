#pragma once
// The whole art set as pictures in memory, each with its path under the textures folder:
//   voxels/<tag>.png (and <tag>_side.png, <tag>_bottom.png where a kind has them) for every kind
//   but Air, cracks/crack_0.png .. crack_9.png, models/<material>.png for the box models, ui/heart_full.png,
//   ui/heart_empty.png for the health display, ui/music_on.png and ui/music_off.png for the music
//   switch, and one icon per image the item file names.
// An item's "image" is a path under the assets folder and must lie in its textures folder
// ("textures/items/stone.png" becomes items/stone.png here). An item whose "spawnOnUse" names a
// voxel kind gets that kind's cube; any other needs a drawing in ItemDrawings.cpp.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace vox {

struct ArtFile {
  std::string path;  // relative to the textures folder, '/'-separated
  Canvas picture;
};

struct ArtSetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws ArtSetError naming the item for an image path outside the textures folder or not a
// .png, an item with no picture to draw, or two items that want different pictures at one path.
std::vector<ArtFile> BuildArtSet(const nlohmann::json& items);

}  // namespace vox
