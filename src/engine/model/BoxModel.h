#pragma once
// A model made of boxes, as authored in JSON: each box has a centre and a size in the model's own
// units (y up, +z the front) and the index of its material in the renderer's material list.
//
//   {"boxes": [{"center": [0, 1.2, 0], "size": [0.5, 0.7, 0.3], "material": 1}, ...]}
//
// A box model holds no position of its own: where it stands is its object's.
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace vox {

struct ModelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ModelBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  int material = 0;
};

struct BoxModel {
  std::vector<ModelBox> boxes;
};

// The boxes of `authored` ("boxes", absent for none). Throws ModelError for a box that is not an
// object, a vector that is not three finite numbers, a size that is not above zero on every axis,
// or a material outside 0 .. materialCount - 1.
std::shared_ptr<const BoxModel> ReadBoxModel(const nlohmann::json& authored, size_t materialCount);

// Three finite numbers under `key`, or `fallback` when the key is absent; throws ModelError for
// anything else.
glm::vec3 ReadVec3(const nlohmann::json& authored, const char* key, glm::vec3 fallback);

}  // namespace vox
