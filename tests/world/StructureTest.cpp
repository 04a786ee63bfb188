// Structures: the reseeded draw per column, the fit test and where a structure's voxels go.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/physics/CapsuleCollider.h"
#include "world/WorldFixture.h"

namespace vox::test {
namespace {

class StructureTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    pillar_.name = "Pillar";
    pillar_.width = 1;
    pillar_.height = 5;
    pillar_.depth = 1;
    pillar_.voxels.assign(5, Fnv1a32("VoxelWood"));
  }
  Structure pillar_;
};

TEST_F(StructureTest, TheBoxMustStayUnderTheTopBeFreeOfVoxelsAndLieInLiveChunks) {
  Chunks();
  EXPECT_TRUE(world_->Structures().CanFitAt(pillar_, 0, 43, 0));   // cells 43..47
  EXPECT_FALSE(world_->Structures().CanFitAt(pillar_, 0, 44, 0));  // would reach 48 + 1
  world_->Changes().Record(CellKey{0, 30, 0}, VoxelKind::Stone);
  world_->Voxels().GenerateAt(0, 30, 0);
  EXPECT_FALSE(world_->Structures().CanFitAt(pillar_, 0, 28, 0));
  EXPECT_FALSE(world_->Structures().CanFitAt(pillar_, 100, 30, 0));  // no chunk there
  // Nor around a player's body.
  GameObject& player = AddPlayer({5.0f, 33.0f, 5.0f});
  player.AddComponent<CapsuleCollider>().center = glm::vec3(0.0f, 0.9f, 0.0f);
  EXPECT_FALSE(world_->Structures().CanFitAt(pillar_, 5, 32, 5));
  EXPECT_TRUE(world_->Structures().CanFitAt(pillar_, 7, 32, 5));
}

TEST_F(StructureTest, AnEvenWidthLeansToMinusX) {
  Chunks();
  Structure slab;
  slab.name = "Slab";
  slab.width = 4;
  slab.height = 1;
  slab.depth = 1;
  slab.voxels.assign(4, Fnv1a32("VoxelWood"));
  world_->Structures().SpawnAt(&slab, 10, 30, 0, nullptr);
  for (int32_t x = 8; x <= 11; ++x) EXPECT_NE(At(x, 30, 0), nullptr) << x;
  EXPECT_EQ(At(7, 30, 0), nullptr);
  EXPECT_EQ(At(12, 30, 0), nullptr);
}

TEST_F(StructureTest, MissingStructuresAreLoggedAndSpawnNothing) {
  world_->Structures().SpawnAt(nullptr, 0, 30, 0, nullptr);
  EXPECT_TRUE(log_.Has("null structure cant be spawned"));
  Structure empty;
  empty.name = "Empty";
  empty.voxels.clear();
  world_->Structures().SpawnAt(&empty, 0, 30, 0, nullptr);
  EXPECT_TRUE(log_.Has("structure Empty with null voxels cant be spawned"));
}

TEST_F(StructureTest, AColumnTriesOnItsHighestVoxelWhenTheDrawIsUnderTheChance) {
  Chunks();
  Flat(22);
  world_->terrain.settings.seed = 7;
  world_->Structures().spawn = {StructureSpawnInfo{&pillar_, 1.0f}};
  world_->Voxels().GenerateAt(2, 22, 3);
  world_->Structures().TryAt(2, 3);
  for (int32_t y = 23; y <= 27; ++y) EXPECT_NE(At(2, y, 3), nullptr) << y;
  // Chance 0: never; a walk-through top: never.
  world_->Structures().spawn = {StructureSpawnInfo{&pillar_, -1.0f}};
  world_->Voxels().GenerateAt(4, 22, 4);
  world_->Structures().TryAt(4, 4);
  EXPECT_EQ(At(4, 23, 4), nullptr);
  world_->Structures().spawn = {StructureSpawnInfo{&pillar_, 1.0f}};
  world_->Changes().Record(CellKey{6, 22, 6}, VoxelKind::Water);
  world_->Voxels().GenerateAt(6, 22, 6);
  world_->Structures().TryAt(6, 6);
  EXPECT_EQ(At(6, 23, 6), nullptr);
}

TEST_F(StructureTest, TheDrawOfAColumnComesFromTheProductOfXSeedAndZ) {
  auto draw = [&](int32_t x, int32_t z, int32_t seed) {
    world_->terrain.settings.seed = seed;
    return world_->Structures().Draw(x, z);
  };
  // Computed once from the reseeded generator; a change to the product, its wrapping or the
  // generator changes every world's trees and fails here.
  struct Case {
    int32_t x, z, seed;
    float expected;
  };
  const Case cases[] = {
      {3, 11, 1337, 0.738064229f},
      {-40, 7, 1337, 0.445637107f},
      {70000, 65536, 1337, 0.546284318f},  // the product wraps past 2^32
      {5, 0, 1337, 0.883310914f},          // a zero factor: the draw of seed 0
  };
  for (const Case& c : cases) EXPECT_EQ(draw(c.x, c.z, c.seed), c.expected) << c.x << " " << c.z;
  // The product is symmetric in x and z, and any zero factor gives the same draw.
  EXPECT_EQ(draw(3, 11, 1337), draw(11, 3, 1337));
  EXPECT_EQ(draw(3, 11, 0), draw(-40, 7, 0));
  EXPECT_EQ(draw(0, 11, 1337), draw(5, 0, 1337));
  EXPECT_NE(draw(3, 11, 1337), draw(3, 12, 1337));
  // Neighbouring seeds give unrelated values, so trees do not stand in rows.
  int close = 0;
  for (int32_t z = 1; z < 200; ++z) close += std::abs(draw(1, z, 1337) - draw(1, z + 1, 1337)) < 0.01f ? 1 : 0;
  EXPECT_LT(close, 10);
}

}  // namespace
}  // namespace vox::test
