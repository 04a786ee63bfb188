// The list of voxel kinds and their tags: the tags are the names on the templates and the text
// of the world file, so each is checked letter for letter, both ways.
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "game/world/VoxelKind.h"

namespace vox {
namespace {

TEST(VoxelKindTest, EveryKindHasItsTagAndEveryTagItsKind) {
  struct Row {
    VoxelKind kind;
    std::string_view tag;
  };
  const Row rows[] = {
      {VoxelKind::Air, "Air"},          {VoxelKind::Snow, "VoxelSnow"},   {VoxelKind::Stone, "VoxelStone"},
      {VoxelKind::Water, "VoxelWater"}, {VoxelKind::Sand, "VoxelSand"},   {VoxelKind::Grass, "VoxelGrass"},
      {VoxelKind::Dirt, "VoxelDirt"},   {VoxelKind::Wood, "VoxelWood"},   {VoxelKind::Leaves, "VoxelLeaves"},
  };
  ASSERT_EQ(std::size(rows), kVoxelKindCount);
  for (const Row& row : rows) {
    EXPECT_EQ(VoxelKindTag(row.kind), row.tag);
    EXPECT_EQ(VoxelKindFromTag(row.tag), std::optional<VoxelKind>(row.kind)) << row.tag;
  }
  // The kinds that stand for a voxel: all but Air, in enum order.
  ASSERT_EQ(kVoxelKinds.size(), kVoxelKindCount - 1);
  for (size_t i = 0; i < kVoxelKinds.size(); ++i) EXPECT_EQ(kVoxelKinds[i], rows[i + 1].kind);
}

TEST(VoxelKindTest, OnlyAnExactTagNamesAKind) {
  for (std::string_view text : {"", "air", "voxelstone", "VoxelStone ", "Voxel", "Stone", "VoxelStoneX"}) {
    EXPECT_EQ(VoxelKindFromTag(text), std::nullopt) << "'" << text << "'";
  }
  EXPECT_EQ(VoxelKindTag(static_cast<VoxelKind>(kVoxelKindCount)), "Air");  // a value outside the enum
}

}  // namespace
}  // namespace vox
