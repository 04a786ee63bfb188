#include <vector>

#include <gtest/gtest.h>

#include "engine/core/PagedVector.h"

namespace vox {
namespace {

// Pages of four: ten elements span three pages, the last one partly used.
TEST(PagedVector, KeepsElementsInPlaceAcrossPagesAndStartsAfreshAfterClear) {
  PagedVector<int, 2> pool;
  EXPECT_TRUE(pool.empty());
  int& first = pool.emplace_back();
  first = 100;
  for (int i = 1; i < 10; ++i) pool.emplace_back() = 100 + i;
  EXPECT_EQ(&pool[0], &first);  // growing never moved it
  ASSERT_EQ(pool.size(), 10u);
  std::vector<int> seen;
  for (int value : pool) seen.push_back(value);
  EXPECT_EQ(seen, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
  const PagedVector<int, 2>& view = pool;
  EXPECT_EQ(view[4], 104);  // first of the second page
  EXPECT_EQ(view[9], 109);

  pool.clear();
  EXPECT_TRUE(pool.empty());
  EXPECT_EQ(pool.begin(), pool.end());
  EXPECT_EQ(pool.emplace_back(), 0);  // value-initialised, nothing of before
}

}  // namespace
}  // namespace vox
