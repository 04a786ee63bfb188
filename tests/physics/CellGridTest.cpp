// The hash grid against a plain map under random inserts and erases: bricks coming and going,
// probe runs and the backward-shift deletion keep every listing findable.
#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CellGrid.h"

namespace vox {
namespace {

using Key = std::tuple<int32_t, int32_t, int32_t>;


std::vector<uint32_t> Listed(const CellGrid& grid, const Key& key) {
  std::vector<uint32_t> found;
  grid.ForEachIn(Cell{std::get<0>(key), std::get<1>(key), std::get<2>(key)}, [&](uint32_t c) { found.push_back(c); });
  std::sort(found.begin(), found.end());
  return found;
}

TEST(CellGrid, MatchesAMapUnderRandomInsertsAndErases) {
  std::mt19937 rng(7);
  // A small key range so cells collect several colliders, negative cells included, and the table
  // grows and shrinks through long probe runs.
  std::uniform_int_distribution<int32_t> coordinate(-6, 6);
  std::map<Key, std::vector<uint32_t>> reference;
  CellGrid grid;
  int next = 0;
  size_t listings = 0;
  for (int round = 0; round < 20000; ++round) {
    Key key{coordinate(rng), coordinate(rng), coordinate(rng)};
    Cell cell{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    auto& list = reference[key];
    bool insert = list.empty() || rng() % 100 < (round < 10000 ? 60 : 35);
    if (insert) {
      uint32_t c = static_cast<uint32_t>(next++);
      grid.Insert(cell, c);
      list.push_back(c);
      ++listings;
    } else {
      uint32_t c = list[rng() % list.size()];
      EXPECT_TRUE(grid.Erase(cell, c));
      EXPECT_FALSE(grid.Erase(cell, c));  // only listed once
      list.erase(std::find(list.begin(), list.end(), c));
      --listings;
    }
    if (round % 500 == 0 || round == 19999) {
      size_t cells = 0;
      for (auto& [k, expected] : reference) {
        std::vector<uint32_t> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(Listed(grid, k), sorted);
        if (!expected.empty()) ++cells;
      }
      ASSERT_EQ(grid.CellCount(), cells);
      ASSERT_EQ(grid.ListingCount(), listings);
      // A box scan sees exactly the listings of the cells in the box, across brick borders.
      for (int box = 0; box < 20; ++box) {
        int32_t a = coordinate(rng), b = coordinate(rng), c = coordinate(rng);
        Cell min{a, b, c};
        Cell max{a + static_cast<int32_t>(rng() % 7), b + static_cast<int32_t>(rng() % 3), c + static_cast<int32_t>(rng() % 9)};
        std::vector<uint32_t> expected;
        for (auto& [k, values] : reference) {
          auto [x, y, z] = k;
          if (x >= min.x && x <= max.x && y >= min.y && y <= max.y && z >= min.z && z <= max.z) {
            expected.insert(expected.end(), values.begin(), values.end());
          }
        }
        std::vector<uint32_t> seen;
        uint32_t cellsSeen = 0;
        EXPECT_TRUE(grid.ForEachInBox(min, max, cellsSeen, [&](uint32_t v) {
          seen.push_back(v);
          return true;
        }));
        std::sort(expected.begin(), expected.end());
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen, expected);
      }
    }
  }
  EXPECT_FALSE(grid.Erase(Cell{100, 100, 100}, 1u));
}

TEST(CellGrid, ExtremeCellsAreDistinctKeys) {
  CellGrid grid;
  // Both sides of brick boundaries at zero and at the ends of the int32 range.
  const std::vector<Cell> cells = {{INT32_MIN, 0, 0}, {INT32_MAX, 0, 0}, {0, INT32_MIN, 0}, {0, 0, INT32_MAX},
                                   {-1, -1, -1},      {0, 0, 0},         {1, 0, 0},         {0, 1, 0},
                                   {-4, 0, 0},        {-5, 0, 0},        {3, 3, 3},         {4, 4, 4}};
  for (size_t i = 0; i < cells.size(); ++i) grid.Insert(cells[i], static_cast<uint32_t>(i));
  for (size_t i = 0; i < cells.size(); ++i) {
    std::vector<uint32_t> found;
    grid.ForEachIn(cells[i], [&](uint32_t c) { found.push_back(c); });
    EXPECT_EQ(found, std::vector<uint32_t>{static_cast<uint32_t>(i)});
  }
}


std::vector<uint32_t> InOrder(const CellGrid& grid, Cell cell) {
  std::vector<uint32_t> found;
  grid.ForEachIn(cell, [&](uint32_t v) { found.push_back(v); });
  return found;
}

// One listing lives in the cell's head, more in nodes: moving between the two keeps the list
// newest first and its count right.
TEST(CellGrid, ACellListStaysNewestFirstAsItGrowsAndShrinks) {
  CellGrid grid;
  const Cell cell{-3, 7, 2};
  grid.Insert(cell, 1);
  grid.Insert(cell, 2);
  grid.Insert(cell, 3);
  EXPECT_EQ(InOrder(grid, cell), (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_TRUE(grid.Erase(cell, 2));
  EXPECT_EQ(InOrder(grid, cell), (std::vector<uint32_t>{3, 1}));
  EXPECT_TRUE(grid.Erase(cell, 3));
  EXPECT_EQ(InOrder(grid, cell), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(grid.Erase(cell, 3));
  grid.Insert(cell, 4);
  EXPECT_EQ(InOrder(grid, cell), (std::vector<uint32_t>{4, 1}));
  EXPECT_TRUE(grid.Erase(cell, 1));
  EXPECT_TRUE(grid.Erase(cell, 4));
  EXPECT_TRUE(InOrder(grid, cell).empty());
  EXPECT_EQ(grid.CellCount(), 0u);
  EXPECT_EQ(grid.ListingCount(), 0u);
  EXPECT_EQ(grid.BrickCount(), 0u);
}

// The place Insert returns leads back to the cell for as long as the cell has a listing, while
// other bricks come and go and the table grows; ForEachListing hands over every listing with
// its cell.
TEST(CellGrid, PlacesLeadBackToTheirCellsAndEveryListingIsHandedOver) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coordinate(-40, 40);
  const std::vector<Cell> kept = {{INT32_MIN, INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX, INT32_MAX},
                                  {INT32_MIN, 0, INT32_MAX},         {-1, -1, -1},
                                  {0, 0, 0},                         {-4, 3, -5}};
  CellGrid grid;
  std::vector<uint32_t> places;
  for (size_t i = 0; i < kept.size(); ++i) places.push_back(grid.Insert(kept[i], static_cast<uint32_t>(i)));
  std::map<Key, std::vector<uint32_t>> churn;
  uint32_t next = 1000;
  for (int round = 0; round < 5000; ++round) {
    Key key{coordinate(rng), coordinate(rng), coordinate(rng)};
    auto& list = churn[key];
    Cell cell{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    if (list.empty() || rng() % 2 == 0) {
      grid.Insert(cell, next);
      list.push_back(next++);
    } else {
      ASSERT_TRUE(grid.Erase(cell, list.back()));
      list.pop_back();
    }
  }
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(grid.CellAt(places[i]), kept[i]) << i;

  std::map<Key, std::vector<uint32_t>> expected = churn;
  for (size_t i = 0; i < kept.size(); ++i) {
    expected[Key{kept[i].x, kept[i].y, kept[i].z}].push_back(static_cast<uint32_t>(i));
  }
  std::map<Key, std::vector<uint32_t>> seen;
  EXPECT_TRUE(grid.ForEachListing([&](Cell cell, uint32_t value) {
    seen[Key{cell.x, cell.y, cell.z}].push_back(value);
    return true;
  }));
  for (auto it = expected.begin(); it != expected.end();) {
    std::sort(it->second.begin(), it->second.end());
    it = it->second.empty() ? expected.erase(it) : std::next(it);
  }
  for (auto& [key, values] : seen) std::sort(values.begin(), values.end());
  EXPECT_EQ(seen, expected);
  size_t calls = 0;
  EXPECT_FALSE(grid.ForEachListing([&](Cell, uint32_t) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3u);
}

TEST(CellGrid, RefusesValuesOutOfRange) {
  CellGrid grid;
  EXPECT_THROW(grid.Insert(Cell{1, 2, 3}, CellGrid::kValueLimit), std::length_error);
  EXPECT_EQ(grid.ListingCount(), 0u);
  grid.Insert(Cell{1, 2, 3}, CellGrid::kValueLimit - 1);
  EXPECT_EQ(InOrder(grid, Cell{1, 2, 3}), std::vector<uint32_t>{CellGrid::kValueLimit - 1});
}

}  // namespace
}  // namespace vox
