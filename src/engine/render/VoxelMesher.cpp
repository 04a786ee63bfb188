#include "engine/render/VoxelMesher.h"

#include <array>

#include <glm/geometric.hpp>

namespace vox {

namespace {

struct FaceBasis {
  glm::ivec3 normal;
  glm::vec3 up;  // the texture's up direction on the face
};

// +x, -x, +y, -y, +z, -z. Side faces stand upright; the top and bottom have their texture's up
// along -z and +z.
constexpr std::array<FaceBasis, 6> kFaces = {{
    {{1, 0, 0}, {0.0f, 1.0f, 0.0f}},
    {{-1, 0, 0}, {0.0f, 1.0f, 0.0f}},
    {{0, 1, 0}, {0.0f, 0.0f, -1.0f}},
    {{0, -1, 0}, {0.0f, 0.0f, 1.0f}},
    {{0, 0, 1}, {0.0f, 1.0f, 0.0f}},
    {{0, 0, -1}, {0.0f, 1.0f, 0.0f}},
}};
constexpr int kTopFace = 2;
constexpr int kBottomFace = 3;

}  // namespace

glm::ivec3 VoxelMesher::FaceDirection(int face) { return kFaces[static_cast<size_t>(face)].normal; }

glm::vec3 VoxelMesher::FaceUp(int face) { return kFaces[static_cast<size_t>(face)].up; }

bool VoxelMesher::FaceVisible(VoxelSurface self, std::optional<VoxelSurface> neighbour) {
  if (!neighbour) return true;
  switch (*neighbour) {
    case VoxelSurface::Opaque:
      return false;
    case VoxelSurface::CutOut:
    case VoxelSurface::SeeThrough:
      return self != *neighbour;
  }
  return true;
}

void VoxelMesher::AppendFace(MeshData& mesh, const glm::ivec3& cell, int face, float layer, float crackLayer) {
  const FaceBasis& basis = kFaces[static_cast<size_t>(face)];
  const glm::vec3 normal(basis.normal);
  // right x up = normal, so the corners below run counter-clockwise seen from outside.
  const glm::vec3 right = glm::cross(basis.up, normal);
  const glm::vec3 centre = glm::vec3(cell) + 0.5f * normal;
  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  constexpr std::array<glm::vec2, 4> kCorners = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  for (const glm::vec2& corner : kCorners) {
    MeshVertex vertex;
    vertex.position = centre + corner.x * right + corner.y * basis.up;
    vertex.normal = normal;
    // Seen from outside through the left-handed camera, `right` points to the screen's left, so
    // the texture's columns run against it; its rows run top to bottom, so the top edge is t = 0.
    vertex.uv = glm::vec2(0.5f - corner.x, 0.5f - corner.y);
    vertex.layer = layer;
    vertex.crack = crackLayer;
    mesh.vertices.push_back(vertex);
  }
  for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + index);
}

RegionMesh VoxelMesher::Build(std::span<const MesherCell> cells, const VoxelSurfaceQuery& neighbourAt) {
  RegionMesh result;
  for (const MesherCell& cell : cells) {
    MeshData& mesh = cell.surface == VoxelSurface::SeeThrough ? result.translucent : result.opaque;
    for (int face = 0; face < 6; ++face) {
      if (!FaceVisible(cell.surface, neighbourAt(cell.cell + FaceDirection(face)))) continue;
      const float layer = face == kTopFace ? cell.topLayer : face == kBottomFace ? cell.bottomLayer : cell.sideLayer;
      AppendFace(mesh, cell.cell, face, layer, cell.crackLayer);
    }
  }
  return result;
}

}  // namespace vox
