#pragma once
// Small authored arrangements of voxels (trees) that the server sets on top of the terrain while
// it shows a chunk, and the list of which to try with what chance. Authored in
// assets/structures.json:
//   "structures": {"Name": {"width": w, "height": h, "depth": d,
//                           "legend": {"W": "VoxelWood", ...},
//                           "layers": [ bottom layer first: d rows (z) of w characters (x) ]}}
//   "spawn": [{"structure": "Name", "probability": 0.02}, ...]   tried in this order
// A '.' (or any character not in the legend) leaves its cell alone.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

class TemplateRegistry;

struct Structure {
  std::string name;
  int32_t width = 5;
  int32_t height = 5;
  int32_t depth = 5;
  // width * height * depth slots of template asset ids, 0 for an empty slot.
  std::vector<uint32_t> voxels;

  // x varies fastest, then y, then z.
  int32_t CalcIndex(int32_t x, int32_t y, int32_t z) const { return x + width * (y + z * height); }
};

struct StructureSpawnInfo {
  const Structure* structure = nullptr;
  float probability = 0.1f;
};

struct StructureSet {
  std::vector<Structure> structures;   // the owner of the structures the entries point to
  std::vector<StructureSpawnInfo> spawn;
};

// Reads the authored structures; voxel template names resolve through the registry. Throws
// std::runtime_error naming the structure on a malformed entry or an unknown template.
StructureSet LoadStructures(const nlohmann::json& document, const TemplateRegistry& templates);

}  // namespace vox
