#pragma once
// The box models of the game, authored in assets/models.json: the player's figure, the first-person
// arm, and the models of items (worn, held, dropped). Each entry is a tree of parts:
//
//   {"position": [x, y, z], "rotation": [x, y, z],     degrees about x, then y, then z; optional
//    "scale": 0.5,                                     of this part and all below it; optional
//    "materials": ["models/skin.png", ...],            textures under assets/textures
//    "boxes": [{"center": [...], "size": [...], "material": 0}, ...],
//    "location": "EquipmentHead",                      an EquipmentLocation of that category
//    "hideForLocalPlayer": true,                       the local user does not see it (own body)
//    "nameTag": {"pixelHeight": 16, "color": [r, g, b, a]},   the name of the object on top
//    "parts": [{"name": "Head", ...}, ...]}            children, placed relative to this part
//
// Every entry is also an object template of its own name (RegisterModelTemplates), so an item's
// modelTemplate names one; its position and rotation are its offset from where it is attached.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/model/BoxModel.h"
#include "engine/model/Renderer.h"

namespace vox {

class GameObject;
class TemplateRegistry;

struct NameTagLook {
  float pixelHeight = 16.0f;
  glm::vec4 color{1.0f};
};

struct ModelPart {
  std::string name;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
  std::vector<Material> materials;
  std::shared_ptr<const BoxModel> boxes;
  std::string location;
  bool hideForLocalPlayer = false;
  std::optional<NameTagLook> nameTag;
  std::vector<ModelPart> parts;

  // A part that is drawn or hides what hangs below it carries a renderer.
  bool HasRenderer() const { return !boxes->boxes.empty() || hideForLocalPlayer; }
};

// What building a model handed out that its owner keeps.
struct BuiltModel {
  std::vector<Renderer*> hideForLocalPlayer;
};

class ModelLibrary {
 public:
  // Reads a document of the models.json form; throws TemplateError naming the model and the
  // fault for anything malformed.
  static ModelLibrary Parse(const nlohmann::json& document);
  // The game's models (assets/models.json), read once.
  static const ModelLibrary& Game();

  const ModelPart* Find(const std::string& name) const;
  const std::map<std::string, ModelPart>& Models() const { return models_; }
  // Every texture the models name, sorted.
  std::vector<std::string> Textures() const;

 private:
  std::map<std::string, ModelPart> models_;
};

// Four numbers under "color" (red, green, blue, alpha, 0..1), or `fallback` when absent; throws
// ModelError for anything else.
glm::vec4 ReadColor(const nlohmann::json& authored, glm::vec4 fallback);

// Gives `object` the look of `part` (its renderer, location, name tag) and makes its parts as
// children. The object's own placement is left alone.
void BuildPartInto(GameObject& object, const ModelPart& part, BuiltModel& built);
// A new child of `parent` that sits at the part's position and rotation relative to it.
GameObject& AttachPart(GameObject& parent, const ModelPart& part, BuiltModel& built);

// Registers every model of the library as a template of its name.
void RegisterModelTemplates(TemplateRegistry& registry, const ModelLibrary& library);

}  // namespace vox
