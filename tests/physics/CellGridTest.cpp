// The hash grid against a plain map under random inserts and erases: probe runs and the
// backward-shift deletion keep every listing findable.
#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CellGrid.h"

namespace vox {
namespace {

using Key = std::tuple<int32_t, int32_t, int32_t>;

Collider* Fake(int n) { return reinterpret_cast<Collider*>(static_cast<uintptr_t>(n) * 16 + 16); }

std::vector<Collider*> Listed(const CellGrid& grid, const Key& key) {
  std::vector<Collider*> found;
  grid.ForEachIn(Cell{std::get<0>(key), std::get<1>(key), std::get<2>(key)}, [&](Collider* c) { found.push_back(c); });
  std::sort(found.begin(), found.end());
  return found;
}

TEST(CellGrid, MatchesAMapUnderRandomInsertsAndErases) {
  std::mt19937 rng(7);
  // A small key range so cells collect several colliders, negative cells included, and the table
  // grows and shrinks through long probe runs.
  std::uniform_int_distribution<int32_t> coordinate(-6, 6);
  std::map<Key, std::vector<Collider*>> reference;
  CellGrid grid;
  int next = 0;
  size_t listings = 0;
  for (int round = 0; round < 20000; ++round) {
    Key key{coordinate(rng), coordinate(rng), coordinate(rng)};
    Cell cell{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    auto& list = reference[key];
    bool insert = list.empty() || rng() % 100 < (round < 10000 ? 60 : 35);
    if (insert) {
      Collider* c = Fake(next++);
      grid.Insert(cell, c);
      list.push_back(c);
      ++listings;
    } else {
      Collider* c = list[rng() % list.size()];
      EXPECT_TRUE(grid.Erase(cell, c));
      EXPECT_FALSE(grid.Erase(cell, c));  // only listed once
      list.erase(std::find(list.begin(), list.end(), c));
      --listings;
    }
    if (round % 500 == 0 || round == 19999) {
      size_t cells = 0;
      for (auto& [k, expected] : reference) {
        std::vector<Collider*> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(Listed(grid, k), sorted);
        if (!expected.empty()) ++cells;
      }
      ASSERT_EQ(grid.CellCount(), cells);
      ASSERT_EQ(grid.ListingCount(), listings);
    }
  }
  EXPECT_FALSE(grid.Erase(Cell{100, 100, 100}, Fake(1)));
}

TEST(CellGrid, ExtremeCellsAreDistinctKeys) {
  CellGrid grid;
  const std::vector<Cell> cells = {{INT32_MIN, 0, 0}, {INT32_MAX, 0, 0}, {0, INT32_MIN, 0}, {0, 0, INT32_MAX},
                                   {-1, -1, -1},      {0, 0, 0},         {1, 0, 0},         {0, 1, 0}};
  for (size_t i = 0; i < cells.size(); ++i) grid.Insert(cells[i], Fake(static_cast<int>(i)));
  for (size_t i = 0; i < cells.size(); ++i) {
    std::vector<Collider*> found;
    grid.ForEachIn(cells[i], [&](Collider* c) { found.push_back(c); });
    EXPECT_EQ(found, std::vector<Collider*>{Fake(static_cast<int>(i))});
  }
}

}  // namespace
}  // namespace vox
