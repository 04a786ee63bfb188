#pragma once
// The pictures of the on-screen display and the menus: ui/<name>.png, drawn like the item icons (pixel rows in
// the shared palette, the same dark outline), so the hearts sit with the inventory's icons.
#include <string>
#include <vector>

#include "Canvas.h"

namespace vox {

struct HudPicture {
  std::string name;  // file stem under ui/
  Canvas picture;
};

// heart_full (a point of health the player has) and heart_empty (one it lacks); music_on and
// music_off, the music switch's pictures.
std::vector<HudPicture> DrawHudPictures();

}  // namespace vox
