#include "engine/core/TemplateRegistry.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/Scene.h"

namespace vox {

uint32_t TemplateRegistry::Register(const std::string& name, Builder builder) {
  uint32_t id = Fnv1a32(name);
  for (const auto& entry : entries_) {
    if (entry.name == name) throw TemplateError("template registered twice: " + name);
    if (entry.assetId == id) throw TemplateError("asset id collision: " + name + " and " + entry.name);
  }
  nlohmann::json authored = nlohmann::json::object();
  if (auto it = pendingAuthored_.find(name); it != pendingAuthored_.end()) authored = it->second;
  Entry& entry = entries_.emplace_back();
  entry.name = name;
  entry.assetId = id;
  entry.builder = std::move(builder);
  SetAuthored(entry, std::move(authored));
  return id;
}

void TemplateRegistry::SetAuthored(Entry& entry, nlohmann::json authored) {
  entry.tag = authored.value("tag", std::string());
  entry.layer = authored.value("layer", 0);
  entry.authored = std::move(authored);
}

void TemplateRegistry::LoadAuthored(const nlohmann::json& document) {
  if (!document.is_object()) throw TemplateError("authored templates must be an object of names");
  for (const auto& [name, values] : document.items()) {
    if (!values.is_object()) throw TemplateError("authored values of " + name + " must be an object");
    pendingAuthored_[name] = values;
    for (auto& entry : entries_) {
      if (entry.name == name) SetAuthored(entry, values);
    }
  }
}

const TemplateRegistry::Entry* TemplateRegistry::Find(const std::string& name) const {
  for (const auto& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const TemplateRegistry::Entry* TemplateRegistry::FindById(uint32_t assetId) const {
  for (const auto& entry : entries_) {
    if (entry.assetId == assetId) return &entry;
  }
  return nullptr;
}

std::vector<const TemplateRegistry::Entry*> TemplateRegistry::Entries() const {
  std::vector<const Entry*> all;
  for (const auto& entry : entries_) all.push_back(&entry);
  return all;
}

GameObject* TemplateRegistry::Instantiate(Scene& scene, uint32_t assetId, glm::vec3 position,
                                          glm::quat rotation) const {
  const Entry* entry = FindById(assetId);
  if (entry == nullptr) return nullptr;
  GameObject& object = scene.CreateObject(entry->name);
  object.assetId = assetId;
  object.transform.position = position;
  object.transform.rotation = rotation;
  object.tag = entry->tag;
  object.layer = entry->layer;
  entry->builder(object, entry->authored);
  return &object;
}

}  // namespace vox
