/*
 * Draws the voxel world and the box models from the player's eye, and projects 3D texts for the
 * gui. Init numbers the texture layers, starts the renderer and creates the region meshes; until
 * it has succeeded, Draw returns false. Draw updates the CPU meshes, mirrors the rebuilt regions
 * into gpu_, sets the camera, then hands the region batches and one model batch to the renderer.
 * ScreenTexts reuses the camera that Draw left behind.
 */
#include "game/view/WorldView.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/model/LocalPose.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/RenderRegistry.h"
#include "engine/model/TextRenderer.h"
#include "engine/render/BoxMesher.h"
#include "game/models/ModelLibrary.h"
#include "game/entities/Player.h"
#include "game/world/WorldRegistry.h"

namespace vox {

WorldView::WorldView(Scene& scene, const WorldViewSettings& settings) : scene_(scene), settings_(settings) {
  // The server shows a square of viewRangeInChunks chunks around the player: the fog closes just
  // inside its edge, so the end of the world is never seen.
  const float edge = 0.5f * static_cast<float>(std::max(1, settings.viewRangeInChunks) * std::max(1, settings.chunkSize));
  lighting_.fogColor = settings.skyColor;
  // With 5 chunks of 5 columns the edge is 12.5, so the fog ends at 12.5 and starts at 5.625, and
  // the far plane lies at 41. Very small ranges still get a fog end of 6.
  lighting_.fogEnd = std::max(6.0f, edge);
  lighting_.fogStart = 0.45f * lighting_.fogEnd;
  camera_.farPlane = lighting_.fogEnd * 2.0f + 16.0f;
}

// Destroying the meshes stops their listening on the scene's registry, which therefore has to be
// alive still.
WorldView::~WorldView() { meshes_.reset(); }

bool WorldView::Init(GlDialect dialect, const std::filesystem::path& texturesDir, std::string& error) {
  // looks_ is filled before WorldMeshes is made, since that object keeps a reference to it.
  looks_ = VoxelLooks::FromTextures(texturesDir);
  std::vector<std::string> layers = looks_.LayerFiles();
  for (const std::string& texture : ModelLibrary::Game().Textures()) {
    // The size before the append is the index the picture is about to get. Model layers thus
    // follow the voxel and crack layers without shifting them.
    modelLayers_[texture] = static_cast<float>(layers.size());
    layers.push_back((texturesDir / texture).string());
  }
  textures_.Load(layers);
  if (!renderer_.Init(dialect, error)) return false;
  meshes_ = std::make_unique<WorldMeshes>(WorldRegistry::Of(scene_), looks_, settings_.chunkSize,
                                          settings_.chunksPerRegion);
  return true;
}

bool WorldView::Draw(const Player* player, int width, int height) {
  // Reset before the early return, so a skipped frame reports no work instead of the last frame's
  // figures.
  regionsRebuilt_ = 0;
  meshingSeconds_ = 0.0;
  if (meshes_ == nullptr || player == nullptr || width <= 0 || height <= 0) return false;
  const auto meshingStart = std::chrono::steady_clock::now();
  // Does nothing after the first call. That first call queues the whole world, so its Update
  // builds every region that holds voxels.
  meshes_->Start();
  const std::vector<RegionKey> rebuilt = meshes_->Update();
  // Covers the meshing on the CPU only; the uploads below are outside the measured time.
  meshingSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - meshingStart).count();
  regionsRebuilt_ = rebuilt.size();
  const auto& regions = meshes_->Regions();
  for (const RegionKey& key : rebuilt) {
    auto it = regions.find(key);
    // A region missing here was left without voxels. Dropping its GPU meshes keeps the keys of
    // gpu_ matched to the regions, and regions.at below depends on that: it throws for an unknown
    // key.
    if (it == regions.end()) {
      gpu_.erase(key);
      continue;
    }
    GpuRegion& gpu = gpu_[key];
    gpu.opaque.Upload(it->second.mesh.opaque);
    gpu.translucent.Upload(it->second.mesh.translucent);
  }

  camera_.position = player->EyePosition();
  camera_.yaw = player->yaw;
  camera_.pitch = player->pitch;
  camera_.aspect = static_cast<float>(width) / static_cast<float>(height);

  std::vector<RegionBatch> batches;
  batches.reserve(gpu_.size());
  for (const auto& [key, gpu] : gpu_) {
    const WorldRegion& region = regions.at(key);
    batches.push_back(RegionBatch{&gpu.opaque, &gpu.translucent, region.min, region.max});
  }
  // Decided before the models are added, so a frame that holds models but no regions does not
  // count as a drawn world.
  const bool worldDrawn = !batches.empty();
  RegionBatch models;
  if (BuildModels(models)) batches.push_back(models);
  renderer_.Draw(camera_, textures_, batches, lighting_);
  return worldDrawn && renderer_.Stats().drawCalls > 0;
}

float WorldView::LayerOf(const Material& material) const {
  const auto it = modelLayers_.find(material.mainTexture);
  // A material without a known picture takes the first layer's: never a layer out of range.
  return it == modelLayers_.end() ? 0.0f : it->second;
}

bool WorldView::BuildModels(RegionBatch& batch) {
  modelMesh_.Clear();
  glm::vec3 boundsMin(std::numeric_limits<float>::max());
  glm::vec3 boundsMax(std::numeric_limits<float>::lowest());
  for (const ModelRenderer* renderer : RenderRegistry::Of(scene_).Models()) {
    if (renderer->model == nullptr || renderer->model->boxes.empty() || !renderer->Visible()) continue;
    const WorldPlacement pose = WorldPlacementOf(renderer->Object());
    // The factors apply from right to left: a box is scaled, then rotated, then moved to its
    // place.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(pose.scale));
    for (const ModelBox& box : renderer->model->boxes) {
      const auto material = static_cast<size_t>(box.material);
      // A material index past the renderer's list falls back to layer 0. After the cast a negative
      // index would be a huge value, so it takes the same fallback.
      const float layer = material < renderer->materials.size() ? LayerOf(renderer->materials[material]) : 0.0f;
      BoxMesher::AppendBox(modelMesh_, box, world, layer, boundsMin, boundsMax);
    }
  }
  // With no boxes the bounds still hold their inverted starting values, so no batch is made from
  // them.
  if (modelMesh_.Empty()) return false;
  gpuModels_.Upload(modelMesh_);
  // Models have no translucent mesh. The batch points at gpuModels_, a member, so the mesh
  // outlives this call and is there for the renderer.
  batch = RegionBatch{&gpuModels_, nullptr, boundsMin, boundsMax};
  return true;
}

std::vector<ScreenText> WorldView::ScreenTexts(int width, int height) const {
  std::vector<ScreenText> texts;
  const float farthest = lighting_.fogEnd;
  for (const TextRenderer* renderer : RenderRegistry::Of(scene_).Texts()) {
    if (renderer->text.empty() || renderer->materials.empty() || !renderer->Visible()) continue;
    const glm::vec3 place = WorldPlacementOf(renderer->Object()).position;
    // Texts past the fog's end are dropped, since the world around them has already faded into the
    // fog colour.
    if (glm::distance(place, camera_.position) > farthest) continue;
    const std::optional<glm::vec2> screen =
        camera_.WorldToScreen(place, static_cast<float>(width), static_cast<float>(height));
    if (!screen) continue;
    // The colour comes from the first material, which is why texts without materials are skipped
    // above.
    texts.push_back(ScreenText{screen->x, screen->y, renderer->text, renderer->materials.front().color,
                               renderer->pixelHeight});
  }
  return texts;
}

}  // namespace vox
