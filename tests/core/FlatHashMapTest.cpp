// The flat map against std::map under random inserts, lookups and erases. Keys come from a small
// range and one hash sends many keys to the same home, so probe runs grow long, wrap around the
// end of the table and are broken up by the backward-shift deletion.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/FlatHashMap.h"

namespace vox {
namespace {

// Eight keys share each hash value: long runs of entries that all want the same slot.
struct CrowdedHash {
  size_t operator()(int32_t key) const { return static_cast<size_t>(key / 8); }
};

template <class Hash>
void CheckAgainstMap(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> keyOf(-300, 300);
  std::map<int32_t, int64_t> reference;
  FlatHashMap<int32_t, int64_t, Hash> map;
  for (int round = 0; round < 40000; ++round) {
    const int32_t key = keyOf(rng);
    // Mostly inserts in the first half (the table grows), mostly erases in the second (long runs
    // are taken apart).
    const bool insert = rng() % 100 < (round < 20000 ? 70 : 30);
    if (insert) {
      map[key] = round;
      reference[key] = round;
    } else {
      ASSERT_EQ(map.erase(key), reference.erase(key)) << "round " << round;
    }
    auto found = map.find(key);
    ASSERT_EQ(found != map.end(), reference.count(key) == 1) << "round " << round;
    if (round % 1000 == 0) {
      ASSERT_EQ(map.size(), reference.size());
      size_t visited = 0;
      for (const auto& [k, v] : map) {
        ASSERT_EQ(reference.at(k), v);
        ++visited;
      }
      ASSERT_EQ(visited, reference.size());
      for (int32_t k = -300; k <= 300; ++k) ASSERT_EQ(map.contains(k), reference.count(k) == 1) << k;
    }
  }
}

TEST(FlatHashMap, MatchesAMapWithAGoodHash) { CheckAgainstMap<std::hash<int32_t>>(11); }
TEST(FlatHashMap, MatchesAMapWhenManyKeysShareAHash) { CheckAgainstMap<CrowdedHash>(12); }

TEST(FlatHashMap, EraseThroughAnIteratorLeavesTheOthersFindable) {
  FlatHashMap<int32_t, int32_t, CrowdedHash> map;
  for (int32_t k = 0; k < 8; ++k) map[k] = k * 10;  // one probe run
  map.erase(map.find(3));
  EXPECT_EQ(map.find(3), map.end());
  EXPECT_EQ(map.size(), 7u);
  for (int32_t k = 0; k < 8; ++k) {
    if (k == 3) continue;
    EXPECT_EQ(map.find(k)->second, k * 10) << k;
  }
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_EQ(map.erase(0), 0u);
}

}  // namespace
}  // namespace vox
