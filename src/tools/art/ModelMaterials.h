#pragma once
// The surfaces of the box models (the figures, the arm, the worn and held items): one tiling
// picture per material, models/<name>.png, in the grain of the voxel faces.
#include <string>
#include <vector>

#include "Canvas.h"

namespace vox {

struct MaterialPicture {
  std::string name;  // file stem under models/
  Canvas picture;
};

std::vector<MaterialPicture> DrawModelMaterials();

}  // namespace vox
