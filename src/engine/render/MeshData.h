#pragma once
// The CPU side of a mesh, as the builders (the voxel mesher, the box models) make it and the
// renderer uploads it: indexed triangles, counter-clockwise about their outward normal in
// right-handed arithmetic (the left-handed camera shows them clockwise; back faces are
// culled), positions in world units.
//
// A vertex carries what the one world shader needs: the texture layer of the surface in the
// texture array, and the crack layer drawn over it (kNoCrack for none), so one draw call covers a
// whole region of the world whatever its kinds and cracks.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vox {

struct MeshVertex {
  static constexpr float kNoCrack = -1.0f;

  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};       // 0..1 across a face
  float layer = 0.0f;       // layer of the surface texture in the texture array
  float crack = kNoCrack;   // layer of the crack picture over it, or kNoCrack
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  bool Empty() const { return indices.empty(); }
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

}  // namespace vox
