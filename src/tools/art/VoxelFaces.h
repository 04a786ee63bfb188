#pragma once
// The pictures of each voxel kind's faces. A kind has one picture, <tag>.png, for its top face
// and every face it has no picture of its own for; <tag>_side.png for the four side faces and
// <tag>_bottom.png for the bottom face where they differ from it. Grass has all three (a green
// top, dirt sides with a green fringe along the top edge, a dirt bottom); wood has rings on top
// and bottom and bark on the sides.
#include <optional>
#include <string>
#include <string_view>

#include "Canvas.h"
#include "game/world/VoxelKind.h"

namespace vox {

struct VoxelFaces {
  Canvas top;
  std::optional<Canvas> side;
  std::optional<Canvas> bottom;

  const Canvas& Side() const { return side ? *side : top; }
  const Canvas& Bottom() const { return bottom ? *bottom : top; }
};

// The faces of a kind that stands for a voxel (not Air).
VoxelFaces DrawVoxelFaces(VoxelKind kind);

// "VoxelGrass.png", "VoxelGrass_side.png", "VoxelGrass_bottom.png": the file names of the faces.
std::string TopPictureName(std::string_view tag);
std::string SidePictureName(std::string_view tag);
std::string BottomPictureName(std::string_view tag);

}  // namespace vox
