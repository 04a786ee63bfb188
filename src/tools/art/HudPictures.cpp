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

// Two beamed notes: the music switch while the music plays. Off, the same notes greyed, struck
// through in red.
constexpr PixelRows kMusicOn = {
    "................",
    "................",
    ".....55555555...",
    ".....44444444...",
    ".....4......4...",
    ".....4......4...",
    ".....4......4...",
    ".....4......4...",
    ".....4......4...",
    ".....4......4...",
    "...334....334...",
    ".23334..23334...",
    ".22333..22333...",
    "..222....222....",
    "................",
    "................",
};

constexpr PixelRows kMusicOff = {
    "................",
    "................",
    ".....5555555bd..",
    ".....444444bd...",
    ".....4....bd4...",
    ".....4...bd.4...",
    ".....4..bd..4...",
    ".....4.bd...4...",
    ".....4bd....4...",
    ".....bd.....4...",
    "...3bd....334...",
    ".23bd4..23334...",
    ".2bd33..22333...",
    ".bd22....222....",
    "................",
    "................",
};

}  // namespace

std::vector<HudPicture> DrawHudPictures() {
  return {
      {"heart_full", DrawPixelRows(kHeart, palette::kHealing, nullptr)},
      {"heart_empty", DrawPixelRows(kHeart, palette::kHeartEmpty, nullptr)},
      {"music_on", DrawPixelRows(kMusicOn, palette::kSnow, nullptr)},
      {"music_off", DrawPixelRows(kMusicOff, palette::kStone, &palette::kHealing)},
  };
}

}  // namespace vox
