// The flat index against std::map under random inserts, lookups and erases. Keys come from a small
// range and one hash sends many keys to the same home, so probe runs grow long, wrap around the
// end of the table and are broken up by the backward-shift deletion.
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/FlatIndex.h"

namespace vox {
namespace {

struct Entry {
  int32_t key = 0;
  int64_t value = 0;
};
struct KeyOfEntry {
  int32_t operator()(const Entry& entry) const { return entry.key; }
};

// Eight keys share each hash value: long runs of entries that all want the same slot.
struct CrowdedHash {
  size_t operator()(int32_t key) const { return static_cast<size_t>(key / 8); }
};

template <class Hash>
using Index = FlatIndex<Entry, KeyOfEntry, Hash>;

template <class Hash>
void CheckAgainstMap(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> keyOf(-300, 300);
  // The objects live here; the index only points at them.
  std::map<int32_t, std::unique_ptr<Entry>> reference;
  Index<Hash> index;
  for (int round = 0; round < 40000; ++round) {
    const int32_t key = keyOf(rng);
    // Mostly inserts in the first half (the table grows), mostly erases in the second (long runs
    // are taken apart).
    const bool insert = rng() % 100 < (round < 20000 ? 70 : 30);
    if (insert) {
      auto entry = std::make_unique<Entry>(Entry{key, round});
      Entry* replaced = index.insert(*entry);
      auto it = reference.find(key);
      ASSERT_EQ(replaced, it == reference.end() ? nullptr : it->second.get()) << "round " << round;
      reference[key] = std::move(entry);
    } else {
      // The index first: it reads the object's key, which the reference's erase frees.
      const bool erased = index.erase(key);
      ASSERT_EQ(erased, reference.erase(key) == 1) << "round " << round;
    }
    Entry* found = index.find(key);
    auto it = reference.find(key);
    ASSERT_EQ(found, it == reference.end() ? nullptr : it->second.get()) << "round " << round;
    if (round % 1000 == 0) {
      ASSERT_EQ(index.size(), reference.size());
      size_t visited = 0;
      for (Entry* entry : index) {
        ASSERT_EQ(reference.at(entry->key).get(), entry);
        ++visited;
      }
      ASSERT_EQ(visited, reference.size());
      for (int32_t k = -300; k <= 300; ++k) ASSERT_EQ(index.contains(k), reference.count(k) == 1) << k;
    }
  }
}

TEST(FlatIndex, MatchesAMapWithAGoodHash) { CheckAgainstMap<std::hash<int32_t>>(11); }
TEST(FlatIndex, MatchesAMapWhenManyKeysShareAHash) { CheckAgainstMap<CrowdedHash>(12); }

TEST(FlatIndex, EraseInARunLeavesTheOthersFindable) {
  std::vector<Entry> entries;
  for (int32_t k = 0; k < 8; ++k) entries.push_back(Entry{k, k * 10});
  Index<CrowdedHash> index;
  for (Entry& entry : entries) index.insert(entry);  // one probe run
  EXPECT_TRUE(index.erase(3));
  EXPECT_EQ(index.find(3), nullptr);
  EXPECT_EQ(index.size(), 7u);
  for (int32_t k = 0; k < 8; ++k) {
    if (k == 3) continue;
    EXPECT_EQ(index.find(k), &entries[static_cast<size_t>(k)]) << k;
  }
  index.clear();
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(index.begin(), index.end());
  EXPECT_FALSE(index.erase(0));
}

}  // namespace
}  // namespace vox
