#pragma once
// The art set's shared palette: a short ramp of colours, darkest first, per material. Every
// picture takes its colours from here, so the voxels, the cracks and the icons read as one set.
#include <array>

#include "Canvas.h"

namespace vox {

struct Ramp {
  std::array<Rgba, 5> shades;

  // The shade for a noise value of 0..255, stretched by `contrast` / 256 around the middle so
  // noise (which gathers around 128) still reaches both ends of the ramp.
  Rgba Pick(int value, int contrast = 256) const;
  Rgba Darkest() const { return shades.front(); }
  Rgba Lightest() const { return shades.back(); }
  Rgba operator[](int index) const { return shades[static_cast<size_t>(index)]; }
};

namespace palette {

inline constexpr Ramp kStone{{{{86, 86, 92}, {106, 106, 111}, {124, 124, 129}, {142, 142, 146}, {162, 162, 165}}}};
inline constexpr Ramp kDirt{{{{78, 52, 33}, {95, 64, 42}, {112, 77, 51}, {130, 91, 61}, {148, 106, 72}}}};
inline constexpr Ramp kGrass{{{{50, 96, 34}, {64, 116, 40}, {78, 136, 46}, {96, 156, 55}, {118, 176, 68}}}};
inline constexpr Ramp kSand{{{{178, 156, 100}, {196, 174, 118}, {210, 190, 134}, {222, 204, 150}, {234, 218, 168}}}};
inline constexpr Ramp kSnow{{{{190, 202, 218}, {208, 218, 232}, {224, 232, 242}, {236, 242, 248}, {248, 251, 253}}}};
inline constexpr Ramp kWater{{{{28, 72, 150, 172}, {36, 88, 170, 172}, {48, 104, 188, 172}, {66, 124, 204, 176},
                               {98, 152, 220, 184}}}};
inline constexpr Ramp kBark{{{{60, 40, 22}, {76, 52, 30}, {92, 64, 38}, {108, 76, 46}, {124, 90, 56}}}};
inline constexpr Ramp kHeartwood{{{{120, 86, 48}, {140, 102, 60}, {158, 118, 72}, {176, 134, 84}, {192, 150, 98}}}};
inline constexpr Ramp kLeaves{{{{26, 68, 28}, {34, 84, 34}, {44, 100, 40}, {56, 118, 48}, {72, 136, 58}}}};
inline constexpr Ramp kPlanks{{{{112, 78, 42}, {140, 100, 56}, {164, 120, 70}, {184, 138, 84}, {202, 156, 100}}}};
inline constexpr Ramp kLeather{{{{76, 46, 24}, {100, 62, 34}, {124, 80, 44}, {146, 98, 56}, {168, 118, 72}}}};
inline constexpr Ramp kGlass{{{{120, 150, 170, 150}, {150, 184, 204, 120}, {178, 210, 226, 100}, {206, 230, 240, 130},
                               {240, 250, 255, 220}}}};
inline constexpr Ramp kHealing{{{{104, 18, 24}, {140, 26, 32}, {176, 38, 42}, {212, 62, 60}, {240, 118, 110}}}};
// A heart the player lacks: the healing red drained to a dark, cool grey.
inline constexpr Ramp kHeartEmpty{{{{34, 30, 36}, {46, 40, 48}, {58, 50, 60}, {72, 62, 74}, {88, 76, 90}}}};
inline constexpr Ramp kTonic{{{{58, 72, 22}, {80, 98, 30}, {104, 124, 40}, {130, 150, 54}, {160, 178, 80}}}};
inline constexpr Ramp kCork{{{{110, 80, 50}, {136, 102, 66}, {160, 124, 84}, {182, 146, 102}, {200, 166, 122}}}};
inline constexpr Ramp kSkin{{{{168, 118, 88}, {186, 134, 102}, {202, 150, 116}, {214, 164, 128}, {226, 180, 144}}}};
inline constexpr Ramp kHair{{{{40, 28, 20}, {52, 36, 24}, {64, 46, 30}, {78, 56, 36}, {92, 68, 44}}}};
inline constexpr Ramp kShirt{{{{44, 70, 110}, {52, 84, 128}, {62, 98, 146}, {74, 112, 160}, {88, 128, 176}}}};
inline constexpr Ramp kTrousers{{{{42, 44, 56}, {52, 54, 68}, {62, 64, 80}, {72, 74, 92}, {84, 86, 104}}}};

// The rim of every icon and the lines of the crack pictures: a warm near-black.
inline constexpr Rgba kOutline{28, 22, 18, 255};
inline constexpr Rgba kCrack{24, 20, 18, 224};

}  // namespace palette

}  // namespace vox
