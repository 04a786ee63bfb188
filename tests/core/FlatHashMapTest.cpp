// The flat map against std::unordered_map under the same random inserts, overwrites and erases,
// with keys that crowd a few slots (a weak hash) so that probe runs wrap around and erasures
// shift entries back across the end of the array.
#include <random>
#include <unordered_map>

#include <gtest/gtest.h>

#include "engine/core/FlatHashMap.h"

namespace vox {
namespace {

struct WeakHash {
  size_t operator()(int key) const { return static_cast<size_t>(key % 7); }
};

template <class Hash>
void CompareUnderRandomWork(int keyRange, int operations) {
  FlatHashMap<int, int, Hash> flat;
  std::unordered_map<int, int> reference;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> key(0, keyRange);
  std::uniform_int_distribution<int> what(0, 9);
  for (int i = 0; i < operations; ++i) {
    const int k = key(random);
    const int op = what(random);
    if (op < 5) {
      flat[k] = i;
      reference[k] = i;
    } else if (op < 8) {
      EXPECT_EQ(flat.erase(k), reference.erase(k) == 1) << "erase " << k;
    } else {
      const auto it = flat.find(k);
      ASSERT_EQ(it != flat.end(), reference.contains(k)) << "find " << k;
      if (it != flat.end()) {
        EXPECT_EQ(it->second, reference.at(k));
      }
    }
    ASSERT_EQ(flat.size(), reference.size());
  }
  std::unordered_map<int, int> walked;
  for (const auto& [k, v] : flat) EXPECT_TRUE(walked.emplace(k, v).second) << "key " << k << " walked twice";
  EXPECT_EQ(walked, reference);
  const FlatHashMap<int, int, Hash> copy = flat;  // a snapshot: the same entries
  for (const auto& [k, v] : reference) EXPECT_EQ(copy.at(k), v);
}

TEST(FlatHashMap, MatchesAnUnorderedMapUnderRandomWork) {
  CompareUnderRandomWork<std::hash<int>>(5000, 40000);
  CompareUnderRandomWork<WeakHash>(300, 20000);  // long runs across the array's end
}

TEST(FlatHashMap, AtThrowsForAMissingKeyAndClearEmpties) {
  FlatHashMap<int, int, std::hash<int>> map;
  EXPECT_THROW((void)map.at(1), std::out_of_range);
  EXPECT_EQ(map.find(1), map.end());
  map.reserve(1000);
  for (int i = 0; i < 1000; ++i) map[i] = -i;
  EXPECT_EQ(map.count(999), 1u);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  map[3] = 4;
  EXPECT_EQ(map.at(3), 4);
}

}  // namespace
}  // namespace vox
