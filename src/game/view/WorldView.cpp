#include "game/view/WorldView.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Scene.h"
#include "game/entities/Player.h"
#include "game/world/WorldRegistry.h"

namespace vox {

WorldView::WorldView(Scene& scene, const WorldViewSettings& settings) : scene_(scene), settings_(settings) {
  // The server shows a square of viewRangeInChunks chunks around the player: the fog closes just
  // inside its edge, so the end of the world is never seen.
  const float edge = 0.5f * static_cast<float>(std::max(1, settings.viewRangeInChunks) * std::max(1, settings.chunkSize));
  lighting_.fogColor = settings.skyColor;
  lighting_.fogEnd = std::max(6.0f, edge);
  lighting_.fogStart = 0.45f * lighting_.fogEnd;
  camera_.farPlane = lighting_.fogEnd * 2.0f + 16.0f;
}

WorldView::~WorldView() { meshes_.reset(); }

bool WorldView::Init(GlDialect dialect, const std::filesystem::path& texturesDir, std::string& error) {
  looks_ = VoxelLooks::FromTextures(texturesDir);
  textures_.Load(looks_.LayerFiles());
  if (!renderer_.Init(dialect, error)) return false;
  meshes_ = std::make_unique<WorldMeshes>(WorldRegistry::Of(scene_), looks_, settings_.chunkSize,
                                          settings_.chunksPerRegion);
  return true;
}

bool WorldView::Draw(const Player* player, int width, int height) {
  regionsRebuilt_ = 0;
  meshingSeconds_ = 0.0;
  if (meshes_ == nullptr || player == nullptr || width <= 0 || height <= 0) return false;
  const auto meshingStart = std::chrono::steady_clock::now();
  meshes_->Start();
  const std::vector<RegionKey> rebuilt = meshes_->Update();
  meshingSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - meshingStart).count();
  regionsRebuilt_ = rebuilt.size();
  const auto& regions = meshes_->Regions();
  for (const RegionKey& key : rebuilt) {
    auto it = regions.find(key);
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
  renderer_.Draw(camera_, textures_, batches, lighting_);
  return renderer_.Stats().drawCalls > 0;
}

}  // namespace vox
