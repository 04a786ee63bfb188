#include "ModelMaterials.h"

#include "Grain.h"

namespace vox {

namespace {

struct MaterialRow {
  const char* name;
  Grain grain;
};

// Cloth has a fine even weave; skin and leather soft patches; hair and planks streaks.
const MaterialRow kMaterials[] = {
    {"skin", {palette::kSkin, 8, 4, 120, 200, {{{31, 1}}}}},
    {"hair", {palette::kHair, 8, 1, 120, 380, {{{13, 0}}}}},
    {"shirt", {palette::kShirt, 4, 1, 60, 260, {{{17, 1}, {19, 3}}}}},
    {"trousers", {palette::kTrousers, 4, 1, 60, 260, {{{17, 0}}}}},
    {"leather", {palette::kLeather, 8, 2, 130, 320, {{{23, 0}, {29, 4}}}}},
    {"planks", {palette::kPlanks, 16, 2, 150, 360, {{{11, 0}}}}},
};

}  // namespace

std::vector<MaterialPicture> DrawModelMaterials() {
  std::vector<MaterialPicture> pictures;
  uint32_t index = 0;
  for (const MaterialRow& row : kMaterials) {
    pictures.push_back({row.name, Grained(TexelHash(static_cast<int>(++index), 7, kArtSeed), row.grain)});
  }
  return pictures;
}

}  // namespace vox
