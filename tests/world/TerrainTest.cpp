#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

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
