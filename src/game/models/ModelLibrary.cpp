/*
 * Turns the JSON of the models into trees of ModelPart, and those trees into scene objects.
 * ReadPart checks the values while reading, so the building half works on parts already read in
 * full. BuildPartInto dresses an existing object and calls AttachPart for each child, which
 * creates the child and calls BuildPartInto again. Built templates refer to the library's parts
 * instead of copying them.
 */
#include "game/models/ModelLibrary.h"

#include <set>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/model/LocalPose.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/TextMeshCopyName.h"
#include "engine/model/TextRenderer.h"
#include "game/entities/EquipmentLocation.h"

namespace vox {

namespace {

// Reads one part and, by recursion, the parts below it. `name` is used when the JSON gives none:
// the model's key at the top, "part" for children.
ModelPart ReadPart(const nlohmann::json& authored, const std::string& name, int depth) {
  if (!authored.is_object()) throw ModelError("part \"" + name + "\" is not an object");
  // The top part has depth 0, so 16 levels below it are accepted and the next one throws.
  if (depth > 16) throw ModelError("parts nest deeper than 16");
  ModelPart part;
  part.name = authored.value("name", name);
  part.position = ReadVec3(authored, "position", part.position);
  part.scale = JsonNumberOr(authored, "scale", part.scale);
  // Written as a negated range so that NaN, which fails every comparison, is refused too. 0 and
  // 100 themselves are also refused.
  if (!(part.scale > 0.0f && part.scale < 100.0f)) throw ModelError("\"scale\" is not between 0 and 100");
  const glm::vec3 degrees = ReadVec3(authored, "rotation", glm::vec3(0.0f));
  // The rightmost factor acts first: x, then y, then z. With [90, 90, 0] the part's +y axis goes
  // to +z by the first turn and to +x by the second.
  part.rotation = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1)) *
                  glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0)) *
                  glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  if (const auto materials = authored.find("materials"); materials != authored.end()) {
    if (!materials->is_array()) throw ModelError("\"materials\" is not a list");
    for (const nlohmann::json& texture : *materials) {
      if (!texture.is_string()) throw ModelError("a material is not a texture path");
      part.materials.push_back(Material{texture.get<std::string>()});
    }
  }
  // Must follow the materials, because the reader of the boxes is given their count.
  part.boxes = ReadBoxModel(authored, part.materials.size());
  part.location = authored.value("location", std::string());
  part.hideForLocalPlayer = authored.value("hideForLocalPlayer", false);
  if (const auto tag = authored.find("nameTag"); tag != authored.end()) {
    NameTagLook look;
    // Settings left out keep the defaults of NameTagLook: 16 pixels, white.
    look.pixelHeight = JsonNumberOr(*tag, "pixelHeight", look.pixelHeight);
    look.color = ReadColor(*tag, look.color);
    part.nameTag = look;
  }
  if (const auto parts = authored.find("parts"); parts != authored.end()) {
    if (!parts->is_array()) throw ModelError("\"parts\" is not a list");
    for (const nlohmann::json& child : *parts) part.parts.push_back(ReadPart(child, "part", depth + 1));
  }
  return part;
}

// The set drops repeated paths and keeps them sorted, which Textures() relies on.
void CollectTextures(const ModelPart& part, std::set<std::string>& textures) {
  for (const Material& material : part.materials) {
    if (!material.mainTexture.empty()) textures.insert(material.mainTexture);
  }
  for (const ModelPart& child : part.parts) CollectTextures(child, textures);
}

}  // namespace

ModelLibrary ModelLibrary::Parse(const nlohmann::json& document) {
  if (!document.is_object()) throw TemplateError("the model file is not a JSON object of models");
  ModelLibrary library;
  for (const auto& [name, authored] : document.items()) {
    try {
      library.models_.emplace(name, ReadPart(authored, name, 0));
    } catch (const ModelError& error) {
      // Both kinds of failure leave as TemplateError with the model's name: ModelError from the
      // checks above, and the JSON library's own exceptions, such as for a "name" that is a
      // number.
      throw TemplateError("model \"" + name + "\": " + error.what());
    } catch (const nlohmann::json::exception& error) {
      throw TemplateError("model \"" + name + "\": " + error.what());
    }
  }
  return library;
}

const ModelLibrary& ModelLibrary::Game() {
  // Read at the first call and kept until the program ends, so pointers from Find and references
  // held by templates stay valid. If reading throws, the next call tries again.
  static const ModelLibrary library = Parse(LoadJsonFile(AssetsDir() / "models.json"));
  return library;
}

// Null for an unknown name; otherwise a pointer into the library, valid as long as the library is.
const ModelPart* ModelLibrary::Find(const std::string& name) const {
  const auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Textures() const {
  std::set<std::string> textures;
  for (const auto& [name, part] : models_) CollectTextures(part, textures);
  return {textures.begin(), textures.end()};
}

glm::vec4 ReadColor(const nlohmann::json& authored, glm::vec4 fallback) {
  const auto it = authored.find("color");
  if (it == authored.end()) return fallback;
  if (!it->is_array() || it->size() != 4) throw ModelError("\"color\" is not four numbers");
  glm::vec4 color;
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[static_cast<size_t>(i)].is_number()) throw ModelError("\"color\" is not four numbers");
    color[i] = JsonNumber<float>((*it)[static_cast<size_t>(i)], "color");
  }
  return color;
}

void BuildPartInto(GameObject& object, const ModelPart& part, BuiltModel& built) {
  if (part.HasRenderer()) {
    auto& renderer = object.AddComponent<ModelRenderer>();
    renderer.materials = part.materials;
    renderer.model = part.boxes;
    // The pointer belongs to the object's component; whoever keeps the list must not use it after
    // the object is gone.
    if (part.hideForLocalPlayer) built.hideForLocalPlayer.push_back(&renderer);
  }
  if (!part.location.empty()) object.AddComponent<EquipmentLocation>().acceptedCategory = part.location;
  if (part.nameTag) {
    auto& text = object.AddComponent<TextRenderer>();
    text.pixelHeight = part.nameTag->pixelHeight;
    // The colour goes into the renderer's first material, so a new TextRenderer has to come with
    // one.
    text.materials.front().color = part.nameTag->color;
    // The tag shows the name of the object at the top of the tree it is built into (a player's
    // name, as the network gives it).
    GameObject* top = &object;
    while (top->Parent() != nullptr) top = top->Parent();
    // The top is looked up once, while building; giving the tree another parent later does not
    // change the source.
    object.AddComponent<TextMeshCopyName>().source = top;
  }
  for (const ModelPart& child : part.parts) AttachPart(object, child, built);
}

GameObject& AttachPart(GameObject& parent, const ModelPart& part, BuiltModel& built) {
  GameObject& object = parent.GetScene().CreateObject(part.name);
  const WorldPlacement placed = WorldPlacementOf(parent);
  // Starts at the parent's place in the world; the part's own offset, turn and scale go into the
  // LocalPose below.
  object.transform = Transform{placed.position, placed.rotation};
  object.SetParent(&parent);
  auto& pose = object.AddComponent<LocalPose>();
  pose.position = part.position;
  pose.rotation = part.rotation;
  pose.scale = part.scale;
  // Comes after SetParent, because a name tag in this part climbs the parents to find its source.
  BuildPartInto(object, part, built);
  return object;
}

void RegisterModelTemplates(TemplateRegistry& registry, const ModelLibrary& library) {
  for (const auto& entry : library.Models()) {
    const ModelPart& part = entry.second;  // a named reference: clang 14 cannot capture a structured binding
    // Captures a reference into the library's map, not to the loop variable, so the library must
    // outlive the registry's use of the template.
    registry.Register(entry.first, [&part](GameObject& object, const nlohmann::json&) {
      auto& pose = object.AddComponent<LocalPose>();
      pose.position = part.position;
      pose.rotation = part.rotation;
      pose.scale = part.scale;
      // Whoever creates an object from a template gets no list of renderers to hide from the local
      // player.
      BuiltModel ignored;
      BuildPartInto(object, part, ignored);
    });
  }
}

}  // namespace vox
