/*
 * Checks RoundToInt, which gives the nearest int32 or nullopt, and Fnv1a32 against fixed hashes.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/core/Rounding.h"

namespace vox {
namespace {

TEST(Rounding, HalvesGoToEvenAndNonFiniteIsRefused) {
  struct Case {
    double in;
    std::optional<int32_t> out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The range is judged after rounding: -2147483648.4 rounds to the lowest int32 and is kept,
  // while -2147483648.6 rounds to -2147483649 and is refused. Ties show the even rule: 2.5 gives
  // 2, but 3.5 gives 4.
  const Case cases[] = {
      {2.5, 2},    {3.5, 4},     {-2.5, -2},  {-3.5, -4},   {0.5, 0},        {1.5, 2},
      {2.4999, 2}, {2.5001, 3},  {-0.5, 0},   {12.5, 12},   {17.5, 18},      {0.0, 0},
      {50.0, 50},  {-7.0, -7},   {-0.0, 0},   {1.0 / 0.02, 50},          {2147483647.0, 2147483647},    {-2147483648.0, -2147483647 - 1},
      {2147483648.0, std::nullopt},           {std::nan(""), std::nullopt},  {inf, std::nullopt},
      {-inf, std::nullopt},     {-0.4, 0},    {-1.5, -2},   {-2147483648.4, -2147483647 - 1},
      {-2147483648.6, std::nullopt},          {1e300, std::nullopt},         {-4503599627370497.0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << "input " << c.in;
  }
}

TEST(Fnv1a, MatchesReferenceValues) {
  // With no bytes to mix in, the hash is its starting value.
  EXPECT_EQ(Fnv1a32(""), 2166136261u);
  EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(Fnv1a32("foobar"), 0xbf9cf968u);
}

}  // namespace
}  // namespace vox
