#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/world/FloatLanes.h"
#include "game/world/NoiseArithmetic.h"
#include "game/world/OctaveTile.h"
#include "game/world/PerlinNoise.h"
#include "game/world/Terrain.h"

namespace vox {
namespace {

using K = VoxelKind;

// A small world with hand-set column heights around (0, 0).
Terrain WorldWithColumns(int32_t here, int32_t neighbour) {
  Terrain terrain;
  terrain.RememberHeight(0, 0, here);
  for (auto [x, z] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) terrain.RememberHeight(x, z, neighbour);
  return terrain;
}

TEST(Terrain, KindRuleRowByRow) {
  struct Case {
    int32_t height;     // of column (0, 0)
    int32_t neighbour;  // of the four columns around it
    int32_t y;
    K kind;
    const char* why;
  };
  const Case cases[] = {
      {30, 30, 31, K::Air, "above the column"},
      {20, 20, 19, K::Stone, "bottom layer under water"},
      {21, 20, 19, K::Stone, "bottom layer under a beach"},
      {40, 40, 19, K::Stone, "bottom layer under a mountain"},
      {20, 20, 20, K::Water, "water column"},
      {21, 20, 20, K::Sand, "beach body"},
      {21, 20, 21, K::Air, "shore cell next to water"},
      {21, 22, 21, K::Sand, "beach top away from water"},
      {22, 22, 21, K::Dirt, "lowland body"},
      {22, 22, 22, K::Grass, "lowland top"},
      {25, 25, 25, K::Grass, "highest lowland top"},
      {26, 26, 26, K::Stone, "dirtThresh + 1 is all stone"},
      {26, 26, 25, K::Stone, "high column body"},
      {29, 29, 29, K::Stone, "snowThresh - 1 has a stone top"},
      {30, 30, 30, K::Snow, "snowThresh has a snow top"},
      {48, 48, 48, K::Snow, "top"},
      {48, 48, 47, K::Stone, "under the snow"},
  };
  for (const auto& c : cases) {
    Terrain terrain = WorldWithColumns(c.height, c.neighbour);
    EXPECT_EQ(terrain.PredictAt(0, c.y, 0), c.kind) << c.why;
  }
}

TEST(Terrain, ShoreLooksAtNeighboursInOrderAndOnlyAtExactlyWaterHeight) {
  for (auto [x, z] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    Terrain terrain = WorldWithColumns(21, 23);
    terrain.RememberHeight(x, z, 20);
    EXPECT_EQ(terrain.PredictAt(0, 21, 0), K::Air) << x << "," << z;
  }
  Terrain dry = WorldWithColumns(21, 21);  // beach next to beach keeps its top
  EXPECT_EQ(dry.PredictAt(0, 21, 0), K::Sand);
}

TEST(Terrain, ModifiedEntriesOverrideTheRuleAboveAndBelowTheColumn) {
  Terrain terrain = WorldWithColumns(24, 24);
  terrain.modified[{0, 23, 0}] = K::Air;    // a hole dug into the dirt
  terrain.modified[{0, 30, 0}] = K::Wood;   // a block placed in the air
  terrain.modified[{0, 19, 0}] = K::Air;    // even the bottom layer
  EXPECT_EQ(terrain.PredictAt(0, 23, 0), K::Air);
  EXPECT_EQ(terrain.PredictAt(0, 30, 0), K::Wood);
  EXPECT_EQ(terrain.PredictAt(0, 19, 0), K::Air);
  EXPECT_EQ(terrain.PredictAt(0, 22, 0), K::Dirt);
}

TEST(Terrain, OctaveWithoutOctavesIsZeroSoEveryColumnIsAtWaterLevel) {
  EXPECT_EQ(Octave(5, 7, 123, 0.25f, 1.0f, 0), 0);
  EXPECT_EQ(Octave(5, 7, 123, 0.25f, 1.0f, -3), 0);
  Terrain flat;
  flat.settings.octaves = 0;
  for (int x = -20; x <= 20; x += 5) EXPECT_EQ(flat.SampleAt(x, 3 * x, 19, 48), 20);
}

TEST(Terrain, OctaveSumStaysWithinItsAmplitudes) {
  // Amplitudes 2, 4, ..., 14 for 7 octaves: each rounded octave lies in [0, 2i].
  for (int x = -500; x < 500; x += 37) {
    for (int z = -500; z < 500; z += 41) {
      int32_t sum = Octave(x, z, 977, 0.25f, 1.0f, 7);
      EXPECT_GE(sum, 0);
      EXPECT_LE(sum, 56);
    }
  }
}

TEST(Terrain, SeedSumsWrapAndNoiseIsContinuous) {
  // x + seed wraps as a 32-bit sum instead of overflowing.
  EXPECT_EQ(Noise(INT32_MAX, -1, 1, 0.25f, 1.0f), Noise(INT32_MIN, 0, 0, 0.25f, 1.0f));
  for (float u = -10.0f; u < 10.0f; u += 0.37f) {
    float a = PerlinNoise(u, 0.7f * u);
    float b = PerlinNoise(u + 1e-4f, 0.7f * u);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    EXPECT_NEAR(a, b, 1e-2f);
  }
  EXPECT_EQ(PerlinNoise(3.0f, -7.0f), 0.5f);  // lattice points
  EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
}

// The tile kernel must give every column exactly what Octave gives it alone: the same float
// operations in the same order, and the same fallbacks for far points and huge amplitudes.
TEST(Terrain, TileKernelMatchesColumnByColumn) {
  struct Case {
    int32_t x0, z0, seed;
    float frequency, amplitude;
    int32_t octaves;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 1337, 0.25f, 1.0f, 7, "the game's settings"},
      {-48, -160, 0, 0.25f, 1.0f, 7, "negative columns"},
      {INT32_MAX - 15, INT32_MIN, 7, 0.25f, 1.0f, 7, "the ends of the coordinate range"},
      {-8, 100, INT32_MAX, 0.25f, 1.0f, 7, "seed sums wrapping past INT32_MAX"},
      {8, -100, INT32_MIN, 0.25f, 1.0f, 9, "seed sums wrapping past INT32_MIN"},
      {1 << 28, -(1 << 29), 99, 0.25f, 1.0f, 7, "coordinates where floats are coarse"},
      {1431655760, -1431655760, 0, 0.75f, 1.0f, 3, "a tile across the limit of the branch-free floor"},
      {-5, 3, 11, 3.7f, 1.0f, 7, "many lattice cells per tile"},
      {0, 0, 0, 2.0f, 0.5f, 4, "lattice points: octaves of exactly one half round to even"},
      {0, 0, 5, 0.25f, -3.0f, 7, "negative amplitude"},
      {0, 0, 5, 0.25f, 3.0e8f, 7, "octaves beyond int32 add nothing, the sum wraps"},
      {0, 0, 5, 0.25f, 1.0e5f, 7, "octaves past the branch-free rounding"},
      {1000, 0, 5, 1.0e16f, 1.0f, 3, "some columns far enough for the 0.5 plateau"},
      {0, 0, 5, NAN, 1.0f, 3, "NaN frequency"},
      {7, -3, 11, -0.25f, 1.0f, 7, "negative frequency: the cells fall as the columns rise"},
      {-3, 5, 2, 0.6f, 1.0f, 7, "groups of four columns across two or three cells"},
      {0, 0, 5, 0.25f, INFINITY, 3, "infinite amplitude"},
  };
  for (const auto& c : cases) {
    std::array<int32_t, kTerrainTileColumns> tile;
    OctaveTile(c.x0, c.z0, c.seed, c.frequency, c.amplitude, c.octaves, tile);
    int mismatches = 0;
    for (int32_t j = 0; j < kTerrainTileSize; ++j) {
      for (int32_t i = 0; i < kTerrainTileSize; ++i) {
        int32_t x = static_cast<int32_t>(static_cast<uint32_t>(c.x0) + static_cast<uint32_t>(i));
        int32_t z = static_cast<int32_t>(static_cast<uint32_t>(c.z0) + static_cast<uint32_t>(j));
        int32_t alone = Octave(x, z, c.seed, c.frequency, c.amplitude, c.octaves);
        if (tile[j * kTerrainTileSize + i] != alone && ++mismatches <= 3) {
          ADD_FAILURE() << c.why << ": column (" << x << ", " << z << ") tile " << tile[j * kTerrainTileSize + i]
                        << " alone " << alone;
        }
      }
    }
  }
}

// The tile kernel at the game's settings over tiles spread across the world: wherever the lattice
// lines fall in a tile and its groups of four columns, each column is what it is alone.
TEST(Terrain, TileKernelMatchesColumnByColumnAcrossTheWorld) {
  Terrain terrain;
  terrain.settings.seed = 1337;
  uint32_t state = 12345u;
  std::array<int32_t, kTerrainTileColumns> heights;
  for (int tile = 0; tile < 48; ++tile) {
    state = state * 1664525u + 1013904223u;
    int32_t x0 = static_cast<int32_t>(state >> 12) - (1 << 19);
    state = state * 1664525u + 1013904223u;
    int32_t z0 = static_cast<int32_t>(state >> 12) - (1 << 19);
    terrain.ComputeHeights(x0, z0, 19, 48, heights);
    for (int32_t k = 0; k < kTerrainTileColumns; ++k) {
      ASSERT_EQ(heights[k], terrain.ComputeHeight(x0 + k % 16, z0 + k / 16, 19, 48)) << x0 << ", " << z0 << " " << k;
    }
  }
}

// The four-lane forms of the noise's operations give in each lane what the one-value form gives,
// at the values where a careless vector form would differ: signed zeros, NaN, the clamp's ends,
// halves of both parities, floats next to integers, and negative values for the floor.
TEST(Terrain, LaneArithmeticIsTheScalarArithmeticInEachLane) {
  const float tiny = 1e-30f;
  std::vector<float> values = {0.0f, -0.0f, NAN, -NAN, INFINITY, -INFINITY, 1.0f, std::nextafter(1.0f, 2.0f),
                               std::nextafter(1.0f, 0.0f), -tiny, tiny, 0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f,
                               13.5f, std::nextafter(13.5f, 0.0f), std::nextafter(-3.0f, 0.0f), -3.0f,
                               std::nextafter(-3.0f, -4.0f), 1048575.5f, -1048575.5f, 524287.75f, -7.25f};
  for (float v = -20.0f; v < 20.0f; v += 0.1875f) values.push_back(v);
  for (size_t i = 0; i < values.size(); i += lanes::kWidth) {
    lanes::Floats v{};
    for (int k = 0; k < lanes::kWidth; ++k) v[k] = values[(i + k) % values.size()];
    lanes::Floats clamped = noise::ClampToUnit(v);
    for (int k = 0; k < lanes::kWidth; ++k) {
      float scalar = noise::ClampToUnit(v[k]);
      EXPECT_EQ(std::bit_cast<uint32_t>(clamped[k]), std::bit_cast<uint32_t>(scalar)) << "clamp of " << v[k];
    }
    lanes::Floats finite = v;
    for (int k = 0; k < lanes::kWidth; ++k) {
      if (!std::isfinite(finite[k])) finite[k] = 0.25f;
    }
    lanes::Ints rounded = noise::RoundSmallHalfEven(finite);
    lanes::Ints floored = noise::FloorNear(finite);
    lanes::Floats faded = noise::Fade(finite);
    for (int k = 0; k < lanes::kWidth; ++k) {
      EXPECT_EQ(rounded[k], noise::RoundSmallHalfEven(finite[k])) << "rounding of " << finite[k];
      EXPECT_EQ(floored[k], noise::FloorNear(finite[k])) << "floor of " << finite[k];
      EXPECT_EQ(std::bit_cast<uint32_t>(faded[k]), std::bit_cast<uint32_t>(noise::Fade(finite[k])))
          << "fade of " << finite[k];
    }
  }
}

// The octave rounding is nearest with halves to even on the whole range it is used for: halves of
// both parities and signs, the floats next to them, and the ends of the range.
TEST(Terrain, SmallOctaveRoundingIsNearestWithHalvesToEven) {
  std::vector<float> values = {0.0f, -0.0f, 0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f, 13.5f, 14.0f, 1048575.5f,
                               -1048575.5f, 1048574.5f, 1048575.0f, 524287.75f, -524287.25f};
  for (float half : {0.5f, 1.5f, 2.5f, 7.5f, 13.5f, 1000.5f, 524288.5f}) {
    for (float v : {half, -half}) {
      values.push_back(std::nextafter(v, 0.0f));
      values.push_back(std::nextafter(v, 2.0f * v));
    }
  }
  for (float v = -20.0f; v < 20.0f; v += 0.0625f) values.push_back(v);
  for (float v : values) {
    ASSERT_LT(std::fabs(v), noise::kSmallRound);
    EXPECT_EQ(noise::RoundSmallHalfEven(v), static_cast<int32_t>(std::nearbyint(v))) << v;
  }
}

TEST(Terrain, MemoisedHeightsAreComputedHeightsForAnyBounds) {
  Terrain terrain;
  terrain.settings.seed = -77;
  for (int32_t x = -40; x < 40; x += 3) {
    for (int32_t z = -40; z < 40; z += 5) {
      ASSERT_EQ(terrain.SampleAt(x, z, 19, 48), terrain.ComputeHeight(x, z, 19, 48));
    }
  }
  // The memo keeps octave sums, so a caller with other bounds gets its own clamp, not the first
  // caller's (a memo of clamped heights would hand back whatever the first caller's bounds made).
  for (auto [bottom, top] : {std::pair{19, 24}, {22, 48}, {30, 10}}) {
    for (int32_t x = -40; x < 40; x += 7) {
      EXPECT_EQ(terrain.SampleAt(x, x / 2, bottom, top), terrain.ComputeHeight(x, x / 2, bottom, top))
          << bottom << ".." << top;
    }
  }
  std::array<int32_t, kTerrainTileColumns> heights;
  terrain.ComputeHeights(-32, 16, 19, 48, heights);
  for (int32_t k = 0; k < kTerrainTileColumns; ++k) {
    ASSERT_EQ(heights[k], terrain.ComputeHeight(-32 + k % 16, 16 + k / 16, 19, 48)) << k;
  }
}

TEST(Terrain, RememberedHeightsCountAloneAndSurviveTheirTileBeingFilled) {
  Terrain terrain = WorldWithColumns(21, 20);
  EXPECT_EQ(terrain.CachedColumns(), 5u);  // nothing computed for a hand-made world
  // (0, 0) and (1, 0) share tile (0, 0), (-1, 0) and (0, -1) lie in the tiles to the west and north.
  int32_t computed = terrain.SampleAt(5, 5, 19, 48);
  EXPECT_EQ(computed, terrain.ComputeHeight(5, 5, 19, 48));
  EXPECT_EQ(terrain.CachedColumns(), 256u + 2u);
  EXPECT_EQ(terrain.SampleAt(0, 0, 19, 48), 21);
  EXPECT_EQ(terrain.SampleAt(0, 1, 19, 48), 20);
  terrain.RememberHeight(5, 5, 40);  // a computed column can be overridden too
  EXPECT_EQ(terrain.SampleAt(5, 5, 19, 48), 40);
  EXPECT_EQ(terrain.CachedColumns(), 256u + 2u);
  // The shore cell asks its west neighbour first, which fills tile (-1, 0) around the hand-set 20.
  EXPECT_EQ(terrain.PredictAt(0, 21, 0), K::Air);
  EXPECT_EQ(terrain.CachedColumns(), 2u * 256u + 1u);
}

TEST(Terrain, ACopiedOrMovedTerrainKeepsItsOwnMemo) {
  auto original = std::make_unique<Terrain>(WorldWithColumns(30, 30));
  original->SampleAt(3, 3, 19, 48);
  Terrain copy = *original;
  Terrain assigned;
  assigned.SampleAt(-100, -100, 19, 48);
  assigned = *original;
  Terrain moved = std::move(*original);
  original->RememberHeight(0, 0, 22);  // the moved-from terrain is empty but usable
  EXPECT_EQ(original->CachedColumns(), 1u);
  original.reset();
  for (Terrain* t : {&copy, &assigned, &moved}) {
    EXPECT_EQ(t->SampleAt(0, 0, 19, 48), 30);
    EXPECT_EQ(t->SampleAt(3, 4, 19, 48), t->ComputeHeight(3, 4, 19, 48));
    EXPECT_EQ(t->CachedColumns(), 256u + 2u);
  }
}

TEST(Terrain, KeepTilesNearDropsTilesOutsideEveryRectangle) {
  struct Case {
    std::vector<ColumnRect> loaded;
    size_t tilesLeft;  // of the 6 x 6 tiles that columns -40..39 touch (tiles -3..2)
    bool keepsOrigin;  // tile (0, 0), where a height was set by hand
    const char* why;
  };
  const Case cases[] = {
      {{}, 0, false, "nothing loaded"},
      {{{0, 0, 15, 15}}, 1, true, "exactly one tile"},
      {{{0, 0, 16, 15}}, 2, true, "one column into the next tile"},
      {{{-1, -1, 0, 0}}, 4, true, "the corner of four tiles"},
      {{{-1, -1, 0, 0}, {0, 0, 0, 0}}, 4, true, "overlapping rectangles"},
      {{{-17, -17, -17, -17}}, 1, false, "one column of tile (-2, -2)"},
      {{{5, 5, 4, 9}, {5, 5, 9, 4}}, 0, false, "empty rectangles keep nothing"},
      {{{-3, 100, 3, 200}}, 0, false, "a rectangle where nothing was sampled"},
      {{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}, 36, true, "everything"},
  };
  for (const auto& c : cases) {
    Terrain terrain;
    terrain.settings.seed = 4242;
    std::vector<int32_t> before;
    for (int32_t x = -40; x < 40; ++x) {
      for (int32_t z = -40; z < 40; ++z) before.push_back(terrain.SampleAt(x, z, 19, 48));
    }
    ASSERT_EQ(terrain.CachedColumns(), 36u * 256u);
    terrain.RememberHeight(1, 1, 33);
    terrain.KeepTilesNear(c.loaded);
    EXPECT_EQ(terrain.CachedColumns(), c.tilesLeft * 256u) << c.why;
    // Dropped columns come back the same; the hand-set one only where its tile was kept.
    EXPECT_EQ(terrain.SampleAt(1, 1, 19, 48), c.keepsOrigin ? 33 : terrain.ComputeHeight(1, 1, 19, 48)) << c.why;
    size_t k = 0;
    for (int32_t x = -40; x < 40; ++x) {
      for (int32_t z = -40; z < 40; ++z, ++k) {
        if (x == 1 && z == 1) continue;
        ASSERT_EQ(terrain.SampleAt(x, z, 19, 48), before[k]) << c.why << " (" << x << ", " << z << ")";
      }
    }
    EXPECT_EQ(terrain.CachedColumns(), 36u * 256u) << c.why;
  }
}

// A fixed seed and region give the same terrain on every build: any change to the noise or the
// height rule shows here.
TEST(Terrain, GoldenHashOfAFixedRegion) {
  Terrain terrain;
  terrain.settings.seed = 1337;
  uint64_t hash = 1469598103934665603ull;
  for (int32_t x = -64; x < 64; ++x) {
    for (int32_t z = -64; z < 64; ++z) {
      hash = (hash ^ static_cast<uint64_t>(terrain.SampleAt(x, z, 19, 48))) * 1099511628211ull;
    }
  }
  EXPECT_EQ(hash, 14705802290206066720ull);  // update only on purpose: it is the shape of every world
}

}  // namespace
}  // namespace vox
