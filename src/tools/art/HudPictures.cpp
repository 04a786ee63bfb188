#include "HudPictures.h"

#include "ItemDrawings.h"
#include "Palette.h"

namespace vox {

namespace {

// A heart lit from the top left. The empty heart is the same shape in a dark ramp, so a row of
// hearts keeps its outline and only the filling tells how much health is left.
constexpr PixelRows kHeart = {
    "................",
    "................",
    "...3443..3443...",
    "..345543344443..",
    ".34555444444443.",
    ".34554444444432.",
    ".34444444444432.",
    ".33444444444322.",
    "..334444444322..",
    "...3344444322...",
    "....33444322....",
    ".....334322.....",
    "......3322......",
    ".......22.......",
    "................",
    "................",
};

}  // namespace

std::vector<HudPicture> DrawHudPictures() {
  return {
      {"heart_full", DrawPixelRows(kHeart, palette::kHealing, nullptr)},
      {"heart_empty", DrawPixelRows(kHeart, palette::kHeartEmpty, nullptr)},
  };
}

}  // namespace vox
