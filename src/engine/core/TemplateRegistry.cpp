/*
 * Keeps the named templates that objects are built from, and joins each builder with authored
 * values read from JSON. Authored values may be loaded before or after a template is registered:
 * they wait in pendingAuthored_ for Register and also update entries that already exist.
 * Instantiate then looks an entry up by asset id, creates the object in the scene, stamps the
 * common values on it and lets the builder do the rest.
 */
#include "engine/core/TemplateRegistry.h"

#include <algorithm>

#include "engine/core/Fnv1a.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"

namespace vox {

uint32_t TemplateRegistry::Register(const std::string& name, Builder builder) {
  // The id depends on the name alone, not on registration order. Two names with the same hash are
  // refused below, since FindById could only reach the first.
  uint32_t id = Fnv1a32(name);
  for (const auto& entry : entries_) {
    if (entry.name == name) throw TemplateError("template registered twice: " + name);
    if (entry.assetId == id) throw TemplateError("asset id collision: " + name + " and " + entry.name.str());
  }
  // Starts as an empty object, not null, because SetAuthored calls value() on it, which throws on
  // null.
  nlohmann::json authored = nlohmann::json::object();
  if (auto it = pendingAuthored_.find(name); it != pendingAuthored_.end()) authored = it->second;
  Entry entry{name, id, std::move(builder), nlohmann::json()};
  SetAuthored(entry, std::move(authored));
  entries_.push_back(std::move(entry));
  return id;
}

// Both keys may be absent, and SetAuthored then uses an empty tag and layer 0. A layer written as
// 3 passes, while 3.0 is stored as a floating-point number and is refused.
void TemplateRegistry::CheckAuthored(const std::string& name, const nlohmann::json& values) {
  if (!values.is_object()) throw TemplateError("authored values of " + name + " must be an object");
  if (values.contains("tag") && !values.at("tag").is_string()) {
    throw TemplateError("authored tag of " + name + " must be a string");
  }
  if (values.contains("layer") && !values.at("layer").is_number_integer()) {
    throw TemplateError("authored layer of " + name + " must be a whole number");
  }
}

void TemplateRegistry::SetAuthored(Entry& entry, nlohmann::json authored) {
  entry.tag = authored.value("tag", std::string());
  entry.layer = JsonNumberOr(authored, "layer", 0);
  entry.authored = std::move(authored);
}

void TemplateRegistry::LoadAuthored(const nlohmann::json& document) {
  if (!document.is_object()) throw TemplateError("authored templates must be an object of names");
  // Every entry is checked before any is taken, so a refused document changes nothing.
  for (const auto& [name, values] : document.items()) CheckAuthored(name, values);
  for (const auto& [name, values] : document.items()) {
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
  GameObject& object = scene.CreateObject(entry->name, entry->componentBytes);
  object.assetId = assetId;
  object.transform.position = position;
  object.transform.rotation = rotation;
  object.SetTag(entry->tag);
  object.layer = entry->layer;
  // Runs after the tag, layer and transform are set, so the builder can read or override them.
  entry->builder(object, entry->authored);
  // Remembers the largest size so far as room for the next object: after 96 and then 160 bytes it
  // holds 160, and a later 120 leaves it there.
  entry->componentBytes = std::max(entry->componentBytes, object.ComponentBytes());
  return &object;
}

}  // namespace vox
