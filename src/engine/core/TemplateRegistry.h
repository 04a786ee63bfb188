#pragma once
// Object templates ("prefabs") registered by name. Each has a stable asset id, the FNV-1a hash of
// its name, by which the network spawns it; a collision between two names is refused at
// registration. A template is a builder that adds components to a fresh object, plus its authored
// values (from assets/) that the builder reads: "tag" and "layer" are applied to the object, the
// rest is the builder's.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Name.h"
#include "engine/core/Tag.h"

namespace vox {

class GameObject;
class Scene;

struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TemplateRegistry {
 public:
  using Builder = std::function<void(GameObject& object, const nlohmann::json& authored)>;

  struct Entry {
    // Every object made from the template shares this text.
    Name name;
    uint32_t assetId;
    Builder builder;
    nlohmann::json authored;
    // "tag" and "layer" of `authored`, read once when the values are set: Instantiate applies
    // them to every object, and looking them up in JSON each time would cost more than the rest
    // of making a small object.
    Tag tag;
    int layer = 0;
    // Bytes the builder's components took the last times (the most of them): the next object
    // gets that much room in its own block, so it and its components are one allocation.
    mutable size_t componentBytes = 0;
  };

  // Registers a template; returns its asset id. Throws TemplateError when the name is taken or
  // its id collides with another name's.
  uint32_t Register(const std::string& name, Builder builder);

  // Sets the authored values of templates from {"Name": {...}, ...}; a name that has no template
  // yet is kept and applies when it is registered. Throws TemplateError, and takes nothing, when
  // any entry is not an object or has a tag that is not a string or a layer that is not a whole
  // number.
  void LoadAuthored(const nlohmann::json& document);

  const Entry* Find(const std::string& name) const;
  const Entry* FindById(uint32_t assetId) const;
  // Registration order.
  std::vector<const Entry*> Entries() const;

  // Creates an object from a template at a position and rotation; nullptr for an unknown id.
  GameObject* Instantiate(Scene& scene, uint32_t assetId, glm::vec3 position = glm::vec3(0.0f),
                          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) const;

 private:
  // Throws TemplateError unless the values are an object whose tag (if any) is a string and
  // whose layer (if any) is a whole number.
  static void CheckAuthored(const std::string& name, const nlohmann::json& values);
  static void SetAuthored(Entry& entry, nlohmann::json authored);

  std::vector<Entry> entries_;
  std::map<std::string, nlohmann::json> pendingAuthored_;
};

}  // namespace vox
