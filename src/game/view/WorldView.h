#pragma once
// What the client sees of its world, drawn each frame under the user interface: the region meshes
// of WorldMeshes on the GPU and the box models of the scene's active ModelRenderers (figures,
// worn and held items, drops: one mesh, rebuilt each frame), through the voxel renderer, from a
// camera at the local player's eye (its yaw and pitch); and where the scene's 3D texts fall on
// the screen, for the gui to draw over it. Needs a current GL context from Init to destruction; destroy it before the
// scene whose voxels it shows.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/model/Renderer.h"
#include "engine/model/ScreenText.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDialect.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/TextureArray.h"
#include "engine/render/VoxelRenderer.h"
#include "game/view/VoxelLooks.h"
#include "game/view/WorldMeshes.h"

namespace vox {

class Player;
class Scene;

struct WorldViewSettings {
  int chunkSize = 5;          // columns per chunk ("Chunk" tuning section)
  int chunksPerRegion = 3;    // regions are this many chunks wide
  int viewRangeInChunks = 5;  // how far the server shows the world: the fog hides its edge
  glm::vec3 skyColor{0.53f, 0.71f, 0.92f};
};

class WorldView {
 public:
  WorldView(Scene& scene, const WorldViewSettings& settings);
  ~WorldView();

  // Loads the textures under `texturesDir` and builds the shader; false, with the reason, when the
  // shader fails (missing pictures only turn grey).
  bool Init(GlDialect dialect, const std::filesystem::path& texturesDir, std::string& error);

  // Brings the meshes up to date and draws the world for `player` (nullptr: nothing is drawn and
  // the meshes wait) into a viewport of width x height. Returns whether any voxel was drawn.
  bool Draw(const Player* player, int width, int height);

  // The scene's visible texts projected through the camera of the last Draw, nearer than the fog's
  // end and in front of the camera.
  std::vector<ScreenText> ScreenTexts(int width, int height) const;

  const Camera& GetCamera() const { return camera_; }
  // The colour the fog fades into: the sky's, when the sky changes while the view lives.
  void SetFogColor(const glm::vec3& color) { lighting_.fogColor = color; }
  const RenderStats& Stats() const { return renderer_.Stats(); }
  // Regions rebuilt by the last Draw, and the seconds it spent building their meshes on the CPU.
  size_t RegionsRebuilt() const { return regionsRebuilt_; }
  double MeshingSeconds() const { return meshingSeconds_; }

 private:
  struct GpuRegion {
    GpuMesh opaque;
    GpuMesh translucent;
  };

  // The box models of this frame, as one mesh; false when there are none.
  bool BuildModels(RegionBatch& batch);
  float LayerOf(const Material& material) const;

  Scene& scene_;
  WorldViewSettings settings_;
  VoxelLooks looks_;
  std::unique_ptr<WorldMeshes> meshes_;
  std::unordered_map<RegionKey, GpuRegion, RegionKeyHash> gpu_;
  // The texture layer of every model texture, after the voxels' layers.
  std::unordered_map<std::string, float> modelLayers_;
  MeshData modelMesh_;
  GpuMesh gpuModels_;
  TextureArray textures_;
  VoxelRenderer renderer_;
  Camera camera_;
  WorldLighting lighting_;
  size_t regionsRebuilt_ = 0;
  double meshingSeconds_ = 0.0;
};

}  // namespace vox
