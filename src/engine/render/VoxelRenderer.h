#pragma once
// Draws the voxel world: region meshes that sample one texture array, lit by one directional light
// plus ambient, fading into the fog colour with distance. A frame is
//   1. the opaque meshes (cut-out texels below half alpha discarded), depth test and write,
//      back faces culled;
//   2. the translucent meshes (water), blended, farthest region first, depth test without write.
// Regions whose bounds lie outside the camera's view are skipped. Needs a current context.
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GlDialect.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureArray.h"

namespace vox {

struct WorldLighting {
  glm::vec3 sunDirection{-0.4f, -1.0f, -0.25f};  // the way the light travels
  glm::vec3 sunColor{0.75f, 0.73f, 0.68f};
  glm::vec3 ambient{0.42f, 0.44f, 0.48f};
  glm::vec3 fogColor{0.53f, 0.71f, 0.92f};
  float fogStart = 20.0f;
  float fogEnd = 40.0f;
  float waterAlpha = 0.7f;  // the most opaque a translucent texel is drawn
};

// One region of the world: its meshes (either may be empty or missing) and its bounds.
struct RegionBatch {
  const GpuMesh* opaque = nullptr;
  const GpuMesh* translucent = nullptr;
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

struct RenderStats {
  int drawCalls = 0;       // of the last Draw
  int regionsDrawn = 0;    // regions inside the view volume
  int regionsCulled = 0;   // regions outside it
  uint64_t triangles = 0;
};

class VoxelRenderer {
 public:
  // Builds the world shader for the context's dialect; false, with the reason, when it fails.
  bool Init(GlDialect dialect, std::string& error);
  void Release();

  void Draw(const Camera& camera, const TextureArray& textures, std::span<const RegionBatch> regions,
            const WorldLighting& lighting);
  const RenderStats& Stats() const { return stats_; }

 private:
  void SetPassUniforms(float alphaCutoff, float maxAlpha) const;
  void DrawMesh(const GpuMesh* mesh);

  ShaderProgram program_;
  RenderStats stats_;
  int alphaCutoff_ = -1;
  int maxAlpha_ = -1;
};

}  // namespace vox
