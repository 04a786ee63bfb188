#pragma once
// The faces of box models for the world shader: every face of every box, placed in the world by
// the model's placement, its texture stretched once across it. The models of a frame go into one
// mesh, so however many figures and items there are, they take one draw call.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/model/BoxModel.h"
#include "engine/render/MeshData.h"

namespace vox {

class BoxMesher {
 public:
  // Appends the six faces of `box` under `world` (a rotation and a translation) with the texture
  // `layer`, and widens [boundsMin, boundsMax] by its corners.
  static void AppendBox(MeshData& mesh, const ModelBox& box, const glm::mat4& world, float layer, glm::vec3& boundsMin,
                        glm::vec3& boundsMax);
};

}  // namespace vox
