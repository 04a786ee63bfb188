/*
 * Assigns texture-array layers to voxel kinds and crack pictures. FromTextures appends files to
 * one list, and a file's position in that list is its layer number, so the order of the appends is
 * the numbering. CrackLayer later offsets into the crack block at its end.
 */
#include "game/view/VoxelLooks.h"

#include <algorithm>

namespace vox {

VoxelSurface VoxelLooks::SurfaceOf(VoxelKind kind) {
  switch (kind) {
    case VoxelKind::Water:
      return VoxelSurface::SeeThrough;
    case VoxelKind::Leaves:
      return VoxelSurface::CutOut;
    default:
      return VoxelSurface::Opaque;
  }
}

VoxelLooks VoxelLooks::FromTextures(const std::filesystem::path& texturesDir) {
  VoxelLooks looks;
  const std::filesystem::path voxels = texturesDir / "voxels";
  auto addLayer = [&](const std::filesystem::path& file) {
    looks.files_.push_back(file.string());
    return static_cast<float>(looks.files_.size() - 1);
  };
  for (VoxelKind kind : kVoxelKinds) {
    const std::string tag(VoxelKindTag(kind));
    KindLook& look = looks.looks_[static_cast<size_t>(kind)];
    look.top = look.side = look.bottom = addLayer(voxels / (tag + ".png"));
    if (std::filesystem::exists(voxels / (tag + "_side.png"))) look.side = addLayer(voxels / (tag + "_side.png"));
    if (std::filesystem::exists(voxels / (tag + "_bottom.png"))) {
      look.bottom = addLayer(voxels / (tag + "_bottom.png"));
    }
    look.surface = SurfaceOf(kind);
  }
  // Must follow the loop, because it copies Stone's finished row over whatever Air received.
  looks.looks_[static_cast<size_t>(VoxelKind::Air)] = looks.Of(VoxelKind::Stone);
  // Taken before the crack files are appended, so it is the layer of crack_0.
  looks.firstCrackLayer_ = static_cast<int>(looks.files_.size());
  for (int i = 0; i < kCrackPictures; ++i) addLayer(texturesDir / "cracks" / ("crack_" + std::to_string(i) + ".png"));
  return looks;
}

float VoxelLooks::CrackLayer(int index, int count) const {
  if (index < 0 || count <= 0) return MeshVertex::kNoCrack;
  // Scales the index onto the ten pictures: index 3 of 5 gives 3 * 10 / 5 = 6. The 64-bit product
  // cannot overflow, and an index at or past count is held at picture 9.
  const int picture = std::clamp(static_cast<int>(static_cast<int64_t>(index) * kCrackPictures / count), 0,
                                 kCrackPictures - 1);
  return static_cast<float>(firstCrackLayer_ + picture);
}

}  // namespace vox
