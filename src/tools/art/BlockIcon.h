#pragma once
// The inventory icon of a block: a small cube seen from above and in front, its top, left and
// right faces cut from the kind's face pictures and shaded as if lit from the upper left, with
// the icons' dark outline.
#include "Canvas.h"
#include "VoxelFaces.h"

namespace vox {

Canvas DrawBlockIcon(const VoxelFaces& faces);

}  // namespace vox
