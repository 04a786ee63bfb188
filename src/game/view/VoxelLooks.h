#pragma once
// How each kind of voxel looks: the texture-array layers of its top, side and bottom faces, how its
// surface lets light through, and the layers of the crack pictures that follow the kinds.
//
// The layer files, in this order: for each kind (enum order) assets/textures/voxels/<tag>.png, then
// <tag>_side.png and <tag>_bottom.png for the kinds that have them (a kind without them shows its
// top picture on every face), then assets/textures/cracks/crack_0.png .. crack_9.png. A picture
// that is missing from the kinds' main files or the cracks still gets its layer (the texture
// array draws it grey), so the layer numbers never depend on which art exists.
//
// Water is see-through (drawn blended after the solid world), leaves are cut-out (opaque texels
// with holes, alpha-tested), every other kind is opaque.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/VoxelMesher.h"
#include "game/world/VoxelKind.h"

namespace vox {

struct KindLook {
  float top = 0.0f;
  float side = 0.0f;
  float bottom = 0.0f;
  VoxelSurface surface = VoxelSurface::Opaque;
};

class VoxelLooks {
 public:
  static constexpr int kCrackPictures = 10;

  // The looks for the art under `texturesDir` (assets/textures).
  static VoxelLooks FromTextures(const std::filesystem::path& texturesDir);

  // The files of the layers, in layer order.
  const std::vector<std::string>& LayerFiles() const { return files_; }
  // The look of a kind; Air's row is the look of a voxel whose tag names no kind (drawn as stone).
  const KindLook& Of(VoxelKind kind) const { return looks_[static_cast<size_t>(kind)]; }
  // The layer of a voxel's crack picture `index` out of `count` pictures (Voxel::CrackIndex and
  // the template's count), scaled onto the pictures here; MeshVertex::kNoCrack for a negative
  // index.
  float CrackLayer(int index, int count) const;

  static VoxelSurface SurfaceOf(VoxelKind kind);

 private:
  std::vector<std::string> files_;
  std::array<KindLook, kVoxelKindCount> looks_{};
  int firstCrackLayer_ = 0;
};

}  // namespace vox
