/*
 * Turns drawings written as rows of letters into outlined pictures. A table pairs each image stem
 * with a drawing and one or two colour ramps, so one shape can serve several items in different
 * materials. DrawItemIcon finds the entry by stem and hands it to DrawPixelRows, which colours the
 * letters one by one and adds the outline last. DrawPixelRows also takes rows from outside the
 * table, as the HUD pictures do.
 */
#include "ItemDrawings.h"

#include <array>

#include "Palette.h"

namespace vox {

namespace {

struct ItemDrawing {
  std::string_view stem;
  const Ramp* material;
  // Ramp for the letters a to e; null when the drawing uses digits alone.
  const Ramp* second;
  PixelRows rows;
};

// The blade is in digits and the guard and grip are in letters, so the wooden and the stone sword
// share this drawing: only the blade's ramp differs, and both grips come from the bark ramp.
constexpr PixelRows kSword = {
    "................",
    ".............54.",
    "............543.",
    "...........543..",
    "..........543...",
    ".........543....",
    "........543.....",
    "...dd..543......",
    "....dd543.......",
    ".....de43.......",
    "......edd.......",
    ".....cb.dd......",
    "....cb...dd.....",
    "...cb...........",
    "..ee............",
    "................",
};

// Drawings leave clear texels around the shape because the outline is painted there; a shape that
// touches the picture's edge gets no rim on that side.
constexpr PixelRows kStick = {
    "................",
    "................",
    "................",
    "............42..",
    "...........42...",
    "..........32....",
    ".........42.....",
    "........42......",
    ".......43.......",
    "......42........",
    ".....42.........",
    "....32..........",
    "...42...........",
    "................",
    "................",
    "................",
};

// Three boards of four rows each. The row of 1s that closes a board is the seam to the next one,
// since boards that touch get no outline between them.
constexpr PixelRows kPlanks = {
    "................",
    "................",
    "................",
    "..555554555555..",
    "..444434444444..",
    "..333333332333..",
    "..111111111111..",
    "..554555555545..",
    "..444444344444..",
    "..333233333333..",
    "..111111111111..",
    "..555555545555..",
    "..444344444444..",
    "..333333333233..",
    "..111111111111..",
    "................",
};

// A round flask: cork, neck, and a body filled to the shoulder with the second material.
constexpr PixelRows kFlask = {
    "................",
    "................",
    "......cccc......",
    "......dddd......",
    ".......33.......",
    ".......24.......",
    ".....335433.....",
    "....2ee5eee3....",
    "...2eeedddee3...",
    "...1eddddddd2...",
    "...1dddddddd2...",
    "...1cdddddcc2...",
    "....1ccccccb....",
    ".....111122.....",
    "................",
    "................",
};

// A taller, grander flask with a wide body for the stronger potion.
constexpr PixelRows kLargeFlask = {
    "................",
    "......cccc......",
    "......dddd......",
    ".......24.......",
    ".......24.......",
    "....33354333....",
    "...2eeee5eee3...",
    "..2eeeeddeeee3..",
    "..1eeddddddde2..",
    "..1dddddddddd2..",
    "..1ddddddddcd2..",
    "..1cdddddddcc2..",
    "..1ccccccccbc2..",
    "...1cccccbbb2...",
    "....11111122....",
    "................",
};

// A squat, square bottle.
constexpr PixelRows kSquareBottle = {
    "................",
    "................",
    "................",
    "......cccc......",
    "......dddd......",
    ".......24.......",
    "....33354333....",
    "....2eee5ee3....",
    "....1edddde2....",
    "....1dddddd2....",
    "....1dddddd2....",
    "....1cdddcc2....",
    "....1ccccbc2....",
    "....11111122....",
    "................",
    "................",
};

// The brim is the widest row, columns 1 to 14, which leaves one column on either side for the
// outline.
constexpr PixelRows kCap = {
    "................",
    "................",
    "................",
    "................",
    "......4444......",
    "....44555443....",
    "...4455444433...",
    "...4544444333...",
    "..444444443332..",
    "..444443333332..",
    "..222222222221..",
    ".12333333333321.",
    "..111111111111..",
    "................",
    "................",
    "................",
};

// The clear texels around the middle bar all touch a filled one, so the outline turns them into
// dark openings instead of see-through holes.
constexpr PixelRows kHelmet = {
    "................",
    "................",
    "......4444......",
    "....44555443....",
    "...4555544433...",
    "...4554444333...",
    "..445444443332..",
    "..454444433332..",
    "..444444333332..",
    "..222222222221..",
    "..3332.22.2333..",
    "..333..22..332..",
    "..332..22..322..",
    "..221......221..",
    "...1........1...",
    "................",
};

// In the last sleeve row, columns 3 and 12 are clear; the outline fills them and so parts the
// sleeves from the body.
constexpr PixelRows kTunic = {
    "................",
    "................",
    "....44433444....",
    "..444452254443..",
    ".44544444444433.",
    ".45444444444333.",
    ".44.44444443.33.",
    "....44444443....",
    "....45444443....",
    "....45444433....",
    "....44444433....",
    "....22222221....",
    "....44444433....",
    "....33333332....",
    "................",
    "................",
};

// Column 8 is clear from row 6 down, and the outline makes it the dark line between the legs.
// Filling it would merge them.
constexpr PixelRows kLeggings = {
    "................",
    "................",
    "....22222222....",
    "....44444443....",
    "....45444433....",
    "....45443433....",
    "....4543.433....",
    "....4543.433....",
    "....4543.433....",
    "....4443.433....",
    "....4443.333....",
    "....4433.333....",
    "....3332.333....",
    "....2221.222....",
    "................",
    "................",
};

// The boards and rim are digits; the boss in the middle uses a and b, so it takes the second ramp,
// stone on a wooden shield.
constexpr PixelRows kShield = {
    "................",
    "..222222222222..",
    "..254435443542..",
    "..254435443542..",
    "..254435443542..",
    "..25443aa43542..",
    "..2544abba3542..",
    "..2544abba3542..",
    "..25443aa43542..",
    "..254435443542..",
    "...2544354352...",
    "....25435432....",
    ".....254352.....",
    "......2432......",
    ".......22.......",
    "................",
};

// A shoulder guard: a rounded cap over three overlapping plates.
constexpr PixelRows kPauldrons = {
    "................",
    "................",
    "................",
    ".....444443.....",
    "...4455554433...",
    "..455544444333..",
    ".45544444443332.",
    ".44544444433332.",
    ".22222222222221.",
    "..454444433332..",
    "..222222222221..",
    "...4544443332...",
    "...2222222221...",
    "....33333322....",
    "................",
    "................",
};

// The single clear texels between the fingertips become outline, which is what tells the fingers
// apart.
constexpr PixelRows kGloves = {
    "................",
    "................",
    "................",
    "...4.4.4....4.4.",
    "..45454543..4543",
    "..45454543.45443",
    "..45454443.44433",
    "..44444433.44433",
    "..4444433..4433.",
    ".44444433.44433.",
    ".4444443..4443..",
    "..44443...4433..",
    "..22222...2222..",
    "..33333...3333..",
    "................",
    "................",
};

// At the feet only column 8 separates the two boots, just enough for one shared line of outline.
constexpr PixelRows kBoots = {
    "................",
    "................",
    "................",
    "...2222...2222..",
    "...4543...4543..",
    "...4543...4543..",
    "...4443...4443..",
    "...4443...4443..",
    "...4443...4443..",
    "...44433..44433.",
    "..444443.444443.",
    "..444433.444433.",
    "..222221.222221.",
    "................",
    "................",
    "................",
};

// Entries are found by the stem of the image file, not by the item's name, and the first match
// wins, so stems must be unique. A drawing with letters a to e needs a second ramp even when the
// material is the same: the glass bottle names glass twice, because with null the inside of its
// flask would be clear.
constexpr ItemDrawing kDrawings[] = {
    {"stick", &palette::kPlanks, nullptr, kStick},
    {"planks", &palette::kPlanks, nullptr, kPlanks},
    {"glass_bottle", &palette::kGlass, &palette::kGlass, kFlask},
    {"health_potion", &palette::kGlass, &palette::kHealing, kFlask},
    {"greater_health_potion", &palette::kGlass, &palette::kHealing, kLargeFlask},
    {"bitter_tonic", &palette::kGlass, &palette::kTonic, kSquareBottle},
    {"wooden_sword", &palette::kPlanks, &palette::kBark, kSword},
    {"stone_sword", &palette::kStone, &palette::kBark, kSword},
    {"leather_cap", &palette::kLeather, nullptr, kCap},
    {"stone_helmet", &palette::kStone, nullptr, kHelmet},
    {"leather_tunic", &palette::kLeather, nullptr, kTunic},
    {"leather_leggings", &palette::kLeather, nullptr, kLeggings},
    {"wooden_shield", &palette::kPlanks, &palette::kStone, kShield},
    {"leather_pauldrons", &palette::kLeather, nullptr, kPauldrons},
    {"leather_gloves", &palette::kLeather, nullptr, kGloves},
    {"leather_boots", &palette::kLeather, nullptr, kBoots},
};

// Runs at compile time, so a row with a missing or extra letter stops the build. When drawn, a
// short row would just end in clear texels and a long one would be cut.
constexpr bool EveryRowIsFull() {
  for (const ItemDrawing& drawing : kDrawings) {
    for (std::string_view row : drawing.rows) {
      if (row.size() != static_cast<size_t>(kTexels)) return false;
    }
  }
  return true;
}
static_assert(EveryRowIsFull(), "every row of a drawing has one letter per texel");

// Maps '1' to '5' and 'a' to 'e' to ramp indices 0 to 4, so '3' and 'c' both pick index 2 of their
// ramp. Any other character but 'o' gives a clear texel, as does a to e without a second ramp; a
// mistyped letter therefore shows as a gap, not as an error.
Rgba LetterColour(char letter, const Ramp& material, const Ramp* second) {
  if (letter >= '1' && letter <= '5') return material[letter - '1'];
  if (letter >= 'a' && letter <= 'e' && second != nullptr) return (*second)[letter - 'a'];
  if (letter == 'o') return palette::kOutline;
  return kClear;
}

}  // namespace

Canvas DrawPixelRows(const PixelRows& rows, const Ramp& material, const Ramp* second) {
  Canvas picture;
  for (int y = 0; y < kTexels; ++y) {
    const std::string_view row = rows[static_cast<size_t>(y)];
    // The row length is checked as well, because rows passed in from outside the table are not
    // covered by the compile-time check.
    for (int x = 0; x < kTexels && x < static_cast<int>(row.size()); ++x) {
      picture.Set(x, y, LetterColour(row[static_cast<size_t>(x)], material, second));
    }
  }
  // Has to come after the last texel is set: the rim is worked out from the finished shape.
  picture.AddOutline(palette::kOutline);
  return picture;
}

std::optional<Canvas> DrawItemIcon(std::string_view stem) {
  for (const ItemDrawing& drawing : kDrawings) {
    if (drawing.stem == stem) return DrawPixelRows(drawing.rows, *drawing.material, drawing.second);
  }
  // No match is not an error here; BuildArtSet turns it into one that names the item.
  return std::nullopt;
}

// The views point at string literals in the table, so they stay valid for the whole run; the order
// is the table's.
std::vector<std::string_view> ItemDrawingStems() {
  std::vector<std::string_view> stems;
  for (const ItemDrawing& drawing : kDrawings) stems.push_back(drawing.stem);
  return stems;
}

}  // namespace vox
