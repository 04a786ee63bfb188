// The client's world meshes: built from the voxel registry, region by region, and rebuilt only
// where a voxel came, went or changed its crack (and in the neighbouring region when the change
// lies on the border).
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/view/VoxelLooks.h"
#include "game/view/WorldMeshes.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"

namespace vox {
namespace {

constexpr int kChunkSize = 5;
constexpr int kChunksPerRegion = 3;  // regions of 15 columns: x from -2 to 12 is region 0

class WorldMeshesTest : public ::testing::Test {
 protected:
  WorldMeshesTest() : looks_(VoxelLooks::FromTextures("no-such-folder")) {}

  GameObject& Add(int x, int y, int z, VoxelKind kind = VoxelKind::Stone) {
    GameObject& object = scene_.CreateObject("Voxel");
    object.SetTag(Tag(VoxelKindTag(kind)));
    object.transform.position = glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    object.AddComponent<Voxel>();
    return object;
  }
  void Remove(GameObject& object) {
    scene_.Destroy(object);
    scene_.RunFrame(0.0);
  }
  // The regions the next update rebuilds, sorted.
  std::vector<std::pair<int, int>> Rebuilt() {
    std::vector<std::pair<int, int>> keys;
    for (const RegionKey& key : meshes_.Update()) keys.emplace_back(key.x, key.z);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  size_t OpaqueFaces(int x, int z) const {
    auto it = meshes_.Regions().find(RegionKey{x, z});
    return it == meshes_.Regions().end() ? 0 : it->second.mesh.opaque.indices.size() / 6;
  }

  Scene scene_;
  VoxelLooks looks_;
  WorldMeshes meshes_{WorldRegistry::Of(scene_), looks_, kChunkSize, kChunksPerRegion};
};

TEST_F(WorldMeshesTest, RegionsFollowTheChunkGrid) {
  struct Row {
    CellKey cell;
    RegionKey region;
  };
  const Row rows[] = {{{-2, 0, -2}, {0, 0}}, {{12, 0, 12}, {0, 0}}, {{13, 0, 0}, {1, 0}},
                      {{-3, 0, 0}, {-1, 0}}, {{0, 0, -17}, {0, -1}}, {{0, 0, -18}, {0, -2}}};
  for (const Row& row : rows) {
    EXPECT_EQ(meshes_.RegionOf(row.cell), row.region) << row.cell.x << "," << row.cell.z;
  }
}

TEST_F(WorldMeshesTest, StartTakesInTheVoxelsAlreadyThereAndBuildsEachRegionOnce) {
  Add(0, 0, 0);
  Add(1, 0, 0);
  Add(20, 0, 0);
  meshes_.Start();
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
  EXPECT_EQ(OpaqueFaces(0, 0), 10u);
  EXPECT_EQ(OpaqueFaces(1, 0), 6u);
  EXPECT_TRUE(Rebuilt().empty()) << "nothing changed";
}

TEST_F(WorldMeshesTest, AChangeRebuildsItsRegionAndTheNeighbourOnlyWhenOnTheBorder) {
  // One voxel in each of a row of regions, away from the borders.
  for (int region = -1; region <= 1; ++region) Add(region * 15 + 5, 0, 5);
  Add(5, 0, 20);  // region (0, 1)
  meshes_.Start();
  Rebuilt();

  // Inside region 0: region 0 alone.
  GameObject& inside = Add(6, 0, 5);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(OpaqueFaces(0, 0), 10u);

  // On region 0's +x border (x = 12): the region beyond it too, as it holds voxels.
  GameObject& border = Add(12, 0, 5);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
  // On its -z border (z = -2): no region holds voxels beyond it, so region 0 alone.
  Add(5, 0, -2);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}}));
  // On its +z border (z = 12): region (0, 1) too.
  Add(5, 0, 12);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));

  // A voxel that goes, and one that is damaged, rebuild their region as well.
  Remove(inside);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(OpaqueFaces(0, 0), 6u * 4);
  border.GetComponent<Voxel>()->OnHpHook(2);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

TEST_F(WorldMeshesTest, TheCrackOfADamagedVoxelIsInItsMeshAndGoesWhenItHeals) {
  GameObject& object = Add(0, 0, 0);
  Voxel& voxel = *object.GetComponent<Voxel>();
  meshes_.Start();
  Rebuilt();
  auto crackOfRegion = [&] { return meshes_.Regions().at(RegionKey{0, 0}).mesh.opaque.vertices.front().crack; };
  EXPECT_EQ(crackOfRegion(), MeshVertex::kNoCrack);
  voxel.OnHpHook(4);
  Rebuilt();
  EXPECT_EQ(crackOfRegion(), looks_.CrackLayer(8, 10));
  EXPECT_NE(crackOfRegion(), MeshVertex::kNoCrack);
  voxel.OnHpHook(5);
  Rebuilt();
  EXPECT_EQ(crackOfRegion(), MeshVertex::kNoCrack);
}

// Water is see-through and drawn in the translucent mesh; its face towards the stone is dropped,
// the stone's face towards it kept; a region left empty is forgotten.
TEST_F(WorldMeshesTest, WaterGoesToTheTranslucentMeshAndAnEmptiedRegionIsForgotten) {
  GameObject& stone = Add(0, 0, 0);
  GameObject& water = Add(0, 1, 0, VoxelKind::Water);
  meshes_.Start();
  Rebuilt();
  const WorldRegion& region = meshes_.Regions().at(RegionKey{0, 0});
  EXPECT_EQ(region.mesh.opaque.indices.size() / 6, 6u);
  EXPECT_EQ(region.mesh.translucent.indices.size() / 6, 5u);
  Remove(stone);
  Remove(water);
  EXPECT_EQ(Rebuilt(), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_TRUE(meshes_.Regions().empty());
}

}  // namespace
}  // namespace vox
