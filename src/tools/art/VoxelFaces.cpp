#include "VoxelFaces.h"

#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "Grain.h"
#include "Palette.h"
#include "ValueNoise.h"

namespace vox {

namespace {

using FaceDrawer = VoxelFaces (*)(uint32_t seed);

const Grain kStoneGrain{palette::kStone, 4, 2, 150, 420, {{{19, 0}}}};
const Grain kDirtGrain{palette::kDirt, 4, 2, 110, 380, {{{17, 4}, {13, 0}}}};
const Grain kGrassGrain{palette::kGrass, 8, 2, 100, 380, {{{11, 4}}}};
const Grain kSandGrain{palette::kSand, 8, 2, 90, 300, {{{23, 0}}}};
const Grain kSnowGrain{palette::kSnow, 8, 4, 140, 300, {{{29, 4}}}};
// Dense clumps of leaves with gaps that show what lies behind.
const Grain kLeavesGrain{palette::kLeaves, 4, 2, 150, 400, {{{9, kHole}, {13, 4}}}};

VoxelFaces OneFace(Canvas face) { return {std::move(face), std::nullopt, std::nullopt}; }

VoxelFaces Stone(uint32_t seed) { return OneFace(Grained(seed, kStoneGrain)); }
VoxelFaces Dirt(uint32_t seed) { return OneFace(Grained(seed, kDirtGrain)); }
VoxelFaces Sand(uint32_t seed) { return OneFace(Grained(seed, kSandGrain)); }
VoxelFaces Snow(uint32_t seed) { return OneFace(Grained(seed, kSnowGrain)); }
VoxelFaces Leaves(uint32_t seed) { return OneFace(Grained(seed, kLeavesGrain)); }

// Wide, flat cells give streaks along the surface; the whole face stays see-through.
VoxelFaces Water(uint32_t seed) {
  const ValueNoise waves(seed, 8, 2), ripples(seed + 1, 4, 2);
  return OneFace(Paint([&](int x, int y) { return palette::kWater.Pick(LayeredNoise(waves, ripples, x, y, 160), 360); }));
}

// Top: green with blades; sides: dirt under a fringe of grass that hangs two to four texels down;
// bottom: plain dirt.
VoxelFaces Grass(uint32_t seed) {
  const Canvas top = Grained(seed, kGrassGrain);
  const Canvas dirt = Grained(seed + 10, kDirtGrain);
  const Canvas side = Paint([&](int x, int y) {
    const int fringe = 2 + static_cast<int>(TexelHash(x, 0, seed + 20) % 3);
    if (y < fringe) return top.At(x, y);
    if (y == fringe) return Scaled(top.At(x, y), 190);  // the fringe's shadowed edge
    return dirt.At(x, y);
  });
  return {top, side, dirt};
}

// Top and bottom: growth rings around the centre inside a rim of bark; sides: bark in vertical
// strands with dark furrows.
VoxelFaces Wood(uint32_t seed) {
  const ValueNoise wobble(seed, 4);
  const Canvas rings = Paint([&](int x, int y) {
    const int dx = 2 * x + 1 - kTexels, dy = 2 * y + 1 - kTexels;  // doubled, from the centre
    if (std::abs(dx) >= kTexels - 2 || std::abs(dy) >= kTexels - 2) {
      return palette::kBark[1 + static_cast<int>(TexelHash(x, y, seed + 1) % 3)];
    }
    int radius = 0;
    while ((radius + 1) * (radius + 1) <= dx * dx + dy * dy) ++radius;
    const int band = (radius + wobble.At(x, y) / 64) / 3;
    return palette::kHeartwood[band % 2 == 0 ? 3 : 1];
  });
  const ValueNoise strands(seed + 2, 2, 8), grain(seed + 3, 1, 4);
  const Canvas bark = Paint([&](int x, int y) {
    if (TexelHash(x, 0, seed + 4) % 4 == 0 && !Sprinkle(x, y, seed + 5, 5)) return palette::kBark.Darkest();
    return palette::kBark.Pick(LayeredNoise(strands, grain, x, y, 150), 380);
  });
  return {rings, bark, std::nullopt};
}

struct KindDrawerRow {
  VoxelKind kind;
  FaceDrawer draw;
};

// One row per row of kVoxelKindRows, in the same order; Air has no picture.
constexpr KindDrawerRow kKindDrawers[] = {
    {VoxelKind::Air, nullptr},  {VoxelKind::Snow, Snow},   {VoxelKind::Stone, Stone},
    {VoxelKind::Water, Water},  {VoxelKind::Sand, Sand},   {VoxelKind::Grass, Grass},
    {VoxelKind::Dirt, Dirt},    {VoxelKind::Wood, Wood},   {VoxelKind::Leaves, Leaves},
};
static_assert(std::size(kKindDrawers) == kVoxelKindCount, "faces for every voxel kind");

constexpr bool DrawersFollowTheKinds() {
  for (size_t i = 0; i < kVoxelKindCount; ++i) {
    if (kKindDrawers[i].kind != kVoxelKindRows[i].kind) return false;
    if ((kKindDrawers[i].draw == nullptr) != (kKindDrawers[i].kind == VoxelKind::Air)) return false;
  }
  return true;
}
static_assert(DrawersFollowTheKinds(), "row i of kKindDrawers draws row i of kVoxelKindRows, and only Air has none");

}  // namespace

VoxelFaces DrawVoxelFaces(VoxelKind kind) {
  const auto index = static_cast<size_t>(kind);
  if (index == 0 || index >= kVoxelKindCount) return {};
  return kKindDrawers[index].draw(TexelHash(static_cast<int>(index), 0, kArtSeed));
}

std::string TopPictureName(std::string_view tag) { return std::string(tag) + ".png"; }
std::string SidePictureName(std::string_view tag) { return std::string(tag) + "_side.png"; }
std::string BottomPictureName(std::string_view tag) { return std::string(tag) + "_bottom.png"; }

}  // namespace vox
