/*
 * Turns authored JSON into a list of boxes. ReadBoxModel walks the list and hands each vector to
 * ReadVec3, with the box's own defaults as fallbacks, so an entry without "center" or "size"
 * becomes a unit cube at the origin. Any bad entry throws, so a model is returned whole or not at
 * all.
 */
#include "engine/model/BoxModel.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace vox {

glm::vec3 ReadVec3(const nlohmann::json& authored, const char* key, glm::vec3 fallback) {
  const auto it = authored.find(key);
  if (it == authored.end()) return fallback;
  if (!it->is_array() || it->size() != 3) throw ModelError(std::string("\"") + key + "\" is not three numbers");
  glm::vec3 value;
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& number = (*it)[static_cast<size_t>(i)];
    if (!number.is_number() || !std::isfinite(number.get<double>())) {
      throw ModelError(std::string("\"") + key + "\" is not three finite numbers");
    }
    value[i] = JsonNumber<float>(number, key);
  }
  return value;
}

std::shared_ptr<const BoxModel> ReadBoxModel(const nlohmann::json& authored, size_t materialCount) {
  auto model = std::make_shared<BoxModel>();
  const auto boxes = authored.find("boxes");
  // No "boxes" key gives an empty model, not a null pointer.
  if (boxes == authored.end()) return model;
  if (!boxes->is_array()) throw ModelError("\"boxes\" is not a list");
  for (const nlohmann::json& entry : *boxes) {
    if (!entry.is_object()) throw ModelError("a box is not an object");
    ModelBox box;
    box.center = ReadVec3(entry, "center", box.center);
    box.size = ReadVec3(entry, "size", box.size);
    if (box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.z <= 0.0f) throw ModelError("a box has no size");
    const auto material = entry.find("material");
    if (material != entry.end()) {
      // Integers only: 1.0 is refused. With materialCount 2, indices 0 and 1 pass and 2 throws.
      if (!material->is_number_integer() || material->get<int64_t>() < 0 ||
          material->get<int64_t>() >= static_cast<int64_t>(materialCount)) {
        throw ModelError("a box names material " + material->dump() + " of " + std::to_string(materialCount));
      }
      box.material = material->get<int>();
    } else if (materialCount == 0) {
      // The default index 0 needs at least one material to point at.
      throw ModelError("a box has no material to use");
    }
    model->boxes.push_back(box);
  }
  return model;
}

}  // namespace vox
