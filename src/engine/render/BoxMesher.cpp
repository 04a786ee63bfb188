#include "engine/render/BoxMesher.h"

#include <array>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/VoxelMesher.h"

namespace vox {

void BoxMesher::AppendBox(MeshData& mesh, const ModelBox& box, const glm::mat4& world, float layer,
                          glm::vec3& boundsMin, glm::vec3& boundsMax) {
  const glm::mat3 turn(world);
  constexpr std::array<glm::vec2, 4> kCorners = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  for (int face = 0; face < 6; ++face) {
    const glm::vec3 normal(VoxelMesher::FaceDirection(face));
    const glm::vec3 up = VoxelMesher::FaceUp(face);
    // right x up = normal: counter-clockwise seen from outside, as the voxel faces.
    const glm::vec3 right = glm::cross(up, normal);
    const glm::vec3 centre = box.center + 0.5f * box.size * normal;
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (const glm::vec2& corner : kCorners) {
      MeshVertex vertex;
      const glm::vec3 local = centre + corner.x * box.size * right + corner.y * box.size * up;
      vertex.position = glm::vec3(world * glm::vec4(local, 1.0f));
      vertex.normal = turn * normal;
      // Seen from outside through the left-handed camera, `right` points to the screen's left, so
    // the texture's columns run against it; its rows run top to bottom, so the top edge is t = 0.
    vertex.uv = glm::vec2(0.5f - corner.x, 0.5f - corner.y);
      vertex.layer = layer;
      boundsMin = glm::min(boundsMin, vertex.position);
      boundsMax = glm::max(boundsMax, vertex.position);
      mesh.vertices.push_back(vertex);
    }
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + index);
  }
}

}  // namespace vox
