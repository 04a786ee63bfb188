// The voxel mesher: which faces an arrangement of cells keeps, and that every face it emits faces
// outwards (counter-clockwise seen from outside, so back-face culling keeps it).
#include <map>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/VoxelMesher.h"

namespace vox {
namespace {

struct Placed {
  glm::ivec3 cell;
  VoxelSurface surface;
};

struct IVec3Less {
  bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  }
};

// Meshes the arrangement, all of it in one region.
RegionMesh MeshOf(const std::vector<Placed>& placed) {
  std::map<glm::ivec3, VoxelSurface, IVec3Less> world;
  std::vector<MesherCell> cells;
  for (const Placed& p : placed) {
    world[p.cell] = p.surface;
    MesherCell cell;
    cell.cell = p.cell;
    cell.surface = p.surface;
    cells.push_back(cell);
  }
  return VoxelMesher::Build(cells, [&](const glm::ivec3& at) -> std::optional<VoxelSurface> {
    auto it = world.find(at);
    if (it == world.end()) return std::nullopt;
    return it->second;
  });
}

size_t Faces(const MeshData& mesh) { return mesh.indices.size() / 6; }

constexpr VoxelSurface kStone = VoxelSurface::Opaque;
constexpr VoxelSurface kWater = VoxelSurface::SeeThrough;
constexpr VoxelSurface kLeaves = VoxelSurface::CutOut;

TEST(VoxelMesherTest, KeepsOnlyTheFacesThatTouchAirOrASeeThroughNeighbour) {
  struct Row {
    const char* name;
    std::vector<Placed> cells;
    size_t opaqueFaces;
    size_t translucentFaces;
  };
  const Row rows[] = {
      {"a lone voxel", {{{0, 0, 0}, kStone}}, 6, 0},
      {"two neighbours", {{{0, 0, 0}, kStone}, {{1, 0, 0}, kStone}}, 10, 0},
      {"two neighbours on different axes", {{{0, 0, 0}, kStone}, {{0, 1, 0}, kStone}, {{0, 0, 1}, kStone}}, 14, 0},
      // The stone keeps its face towards the water; the water drops its face towards the stone.
      {"water beside stone", {{{0, 0, 0}, kStone}, {{1, 0, 0}, kWater}}, 6, 5},
      // Two water cells share no face.
      {"two water cells", {{{0, 0, 0}, kWater}, {{0, 0, 1}, kWater}}, 0, 10},
      // Leaves hide each other's faces, not those of the stone behind their holes.
      {"leaves beside leaves and stone",
       {{{0, 0, 0}, kLeaves}, {{1, 0, 0}, kLeaves}, {{0, 1, 0}, kStone}},
       4 + 5 + 6, 0},
      {"a voxel boxed in on all sides",
       {{{0, 0, 0}, kStone}, {{1, 0, 0}, kStone}, {{-1, 0, 0}, kStone}, {{0, 1, 0}, kStone}, {{0, -1, 0}, kStone},
        {{0, 0, 1}, kStone}, {{0, 0, -1}, kStone}},
       6 * 5, 0},
  };
  for (const Row& row : rows) {
    const RegionMesh mesh = MeshOf(row.cells);
    EXPECT_EQ(Faces(mesh.opaque), row.opaqueFaces) << row.name;
    EXPECT_EQ(Faces(mesh.translucent), row.translucentFaces) << row.name;
    EXPECT_EQ(mesh.opaque.vertices.size(), 4 * row.opaqueFaces) << row.name;
  }
}

// A neighbour outside the region still hides the face towards it: the query is asked, not the
// region's own list.
TEST(VoxelMesherTest, ANeighbourOutsideTheRegionHidesTheFaceTowardsIt) {
  MesherCell cell;
  const RegionMesh mesh = VoxelMesher::Build(std::vector<MesherCell>{cell}, [](const glm::ivec3& at) {
    return at == glm::ivec3(0, -1, 0) ? std::optional<VoxelSurface>(kStone) : std::nullopt;
  });
  ASSERT_EQ(Faces(mesh.opaque), 5u);
  for (const MeshVertex& vertex : mesh.opaque.vertices) EXPECT_NE(vertex.normal, glm::vec3(0.0f, -1.0f, 0.0f));
}

// Every face lies on the cube's surface, winds counter-clockwise seen from outside, carries the
// layer of its side (top, sides, bottom) and the crack layer, and spans its texture once.
TEST(VoxelMesherTest, FacesWindOutwardsWithTheirLayersAndTheCrack) {
  MesherCell cell;
  cell.cell = glm::ivec3(3, -2, 7);
  cell.topLayer = 1.0f;
  cell.sideLayer = 2.0f;
  cell.bottomLayer = 3.0f;
  cell.crackLayer = 12.0f;
  const RegionMesh mesh = VoxelMesher::Build(std::vector<MesherCell>{cell}, [](const glm::ivec3&) {
    return std::optional<VoxelSurface>();
  });
  ASSERT_EQ(Faces(mesh.opaque), 6u);
  const glm::vec3 centre(cell.cell);
  for (size_t i = 0; i < mesh.opaque.indices.size(); i += 3) {
    const MeshVertex& a = mesh.opaque.vertices[mesh.opaque.indices[i]];
    const MeshVertex& b = mesh.opaque.vertices[mesh.opaque.indices[i + 1]];
    const MeshVertex& c = mesh.opaque.vertices[mesh.opaque.indices[i + 2]];
    const glm::vec3 winding = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    EXPECT_NEAR(glm::dot(winding, a.normal), 1.0f, 1e-5f) << "triangle " << i / 3;
    EXPECT_NEAR(glm::dot(a.position - centre, a.normal), 0.5f, 1e-5f);
    const float expectedLayer = a.normal.y > 0.5f ? 1.0f : a.normal.y < -0.5f ? 3.0f : 2.0f;
    EXPECT_EQ(a.layer, expectedLayer);
    EXPECT_EQ(a.crack, 12.0f);
  }
  glm::vec2 low(1.0f), high(0.0f);
  for (const MeshVertex& vertex : mesh.opaque.vertices) {
    low = glm::min(low, vertex.uv);
    high = glm::max(high, vertex.uv);
  }
  EXPECT_EQ(low, glm::vec2(0.0f));
  EXPECT_EQ(high, glm::vec2(1.0f));
}

}  // namespace
}  // namespace vox
