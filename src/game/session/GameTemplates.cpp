#include "game/session/GameTemplates.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/core/Fnv1a.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/chat/Chat.h"
#include "game/entities/ItemDrop.h"
#include "game/session/NetworkDestroyAfter.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/Player.h"
#include "game/entities/PlayerPickup.h"
#include "game/session/NetworkName.h"
#include "game/session/NetworkPosition.h"
#include "game/session/NetworkTime.h"
#include "game/session/NetworkProximityCheckerCustom.h"
#include "game/session/NetworkProximityCheckerVoxel.h"
#include "game/models/FacesWalkDirection.h"
#include "game/models/ModelLibrary.h"
#include "game/world/Voxel.h"
#include "engine/model/LocalPose.h"
#include "engine/model/FaceCamera.h"
#include "engine/model/FloatAway.h"
#include "engine/model/TextMeshFadeAlpha.h"
#include "engine/model/TextRenderer.h"

namespace vox {

namespace {

// What others see of a player (its figure, with the places where worn and held items show) and
// the arm that its own user sees, which hangs from the camera and stays hidden until the
// first-person controller takes it up on the user's device.
void AttachPlayerModels(GameObject& object, FirstPersonControllerImproved& firstPerson) {
  const ModelLibrary& library = ModelLibrary::Game();
  BuiltModel built;
  if (const ModelPart* figure = library.Find("Player Figure")) {
    AttachPart(object, *figure, built).AddComponent<FacesWalkDirection>();
  }
  if (const ModelPart* arm = library.Find("First Person Arm")) {
    GameObject& camera = object.GetScene().CreateObject("Camera");
    camera.transform = object.transform;
    camera.SetParent(&object);
    camera.AddComponent<LocalPose>();
    GameObject& armObject = AttachPart(camera, *arm, built);
    armObject.SetActive(false);
    firstPerson.arm = &armObject;
  }
  firstPerson.hideForLocalPlayer = std::move(built.hideForLocalPlayer);
}

// The player character: identity, interest by range, position, name and clock for the clients
// that see it, and the Player itself. Tag "Player" comes with the authored values.
void BuildPlayer(GameObject& object, const nlohmann::json& authored) {
  object.AddComponent<NetworkIdentity>();
  auto& interest = object.AddComponent<NetworkProximityCheckerCustom>();
  interest.visRange = JsonNumberOr(authored, "visRange", interest.visRange);
  interest.visUpdateInterval = JsonNumberOr(authored, "visUpdateInterval", interest.visUpdateInterval);
  object.AddComponent<NetworkPosition>().tickRate = JsonNumberOr(authored, "positionTickRate", 0.1f);
  object.AddComponent<NetworkName>();
  object.AddComponent<NetworkTime>();
  // The body: an upright capsule standing on the object's position.
  auto& body = object.AddComponent<CapsuleCollider>();
  body.radius = JsonNumberOr(authored, "capsuleRadius", body.radius);
  body.height = JsonNumberOr(authored, "capsuleHeight", body.height);
  body.center = glm::vec3(0.0f, body.height * 0.5f, 0.0f);
  Player& player = object.AddComponent<Player>();
  player.Configure(authored);
  // The walking body and the first-person movement that drives it on the user's own device.
  auto& controller = object.AddComponent<CharacterController>();
  const nlohmann::json& movement = authored.contains("firstPersonController") ? authored.at("firstPersonController")
                                                                               : nlohmann::json::object();
  controller.collisionMask = JsonNumberOr(movement, "collisionMask", controller.collisionMask);
  auto& firstPerson = object.AddComponent<FirstPersonControllerImproved>();
  firstPerson.Configure(movement);
  if (object.GetScene().graphicsDevice) AttachPlayerModels(object, firstPerson);
  // The pickup volume, on a child object of its own layer: item drops that touch it are collected.
  GameObject& pickup = object.GetScene().CreateObject("Pickup");
  pickup.layer = JsonNumberOr(authored, "pickupLayer", 10);
  pickup.transform.position = object.transform.position;
  pickup.SetParent(&object);
  // Only item drops are picked up, and voxels never are one: a pickup volume that touches the
  // ground would otherwise be told of a few voxels at every step.
  const uint32_t ignored = JsonNumberOr(authored, "pickupIgnoresLayers", 0u);
  for (int layer = 0; layer < 32; ++layer) {
    if ((ignored >> layer & 1u) != 0) PhysicsWorld::Of(object.GetScene()).SetTriggerContact(pickup.layer, layer, false);
  }
  auto& sphere = pickup.AddComponent<SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = JsonNumberOr(authored, "pickupRadius", 0.9f);
  sphere.center = glm::vec3(0.0f, body.height * 0.5f, 0.0f);
  pickup.AddComponent<PlayerPickup>(player, glm::vec3(0.0f));
  // Last of the object's networked components: it has no state, and the others keep their places.
  auto& chat = object.AddComponent<Chat>();
  if (authored.contains("chat")) chat.maxLength = JsonNumberOr(authored.at("chat"), "maxLength", chat.maxLength);
}

// A voxel's object and components share one heap block; its size class is most of what a voxel
// costs a server.
static_assert(sizeof(GameObject) + sizeof(NetworkIdentity) + sizeof(NetworkProximityCheckerVoxel) +
                      sizeof(BoxCollider) + sizeof(Voxel) <= 232,
              "a voxel's object block grew");

// A block of the world, read from its authored values once: thousands are made per second while
// chunks are shown, so the builder must not look values up in JSON each time. The values every
// voxel of the template shares go into the process's table once; each voxel keeps their number.
struct VoxelValues {
  int32_t healthMax = 5;
  float visUpdateInterval = 1.0f;
  bool trigger = false;
  uint32_t shared = 0;

  explicit VoxelValues(const nlohmann::json& authored)
      : healthMax(JsonNumberOr(authored, "healthMax", 5)),
        visUpdateInterval(JsonNumberOr(authored, "visUpdateInterval", 1.0f)),
        trigger(authored.value("trigger", false)),
        shared(SharedVoxelValues::Intern(SharedVoxelValues{
            .recoverAfter = JsonNumberOr(authored, "recoverAfter", 1.0f),
            .crackTextureCount = JsonNumberOr(authored, "crackTextures", 10),
            .itemDrop = authored.contains("itemDrop") ? Fnv1a32(authored.at("itemDrop").get<std::string>()) : 0,
            .walkThrough = trigger})) {}

  void Build(GameObject& object) const {
    object.AddComponent<NetworkIdentity>();
    object.AddComponent<NetworkProximityCheckerVoxel>().visUpdateInterval = visUpdateInterval;
    object.AddComponent<BoxCollider>(glm::vec3(1.0f), true).isTrigger = trigger;
    // Last: the interest component finds it from the back of the component list.
    object.AddComponent<Voxel>(shared).sync.healthMax = healthMax;
  }
};

// An item drop: a small box under physics that stands for one unit of an item, seen by the
// players near it, gone after its lifetime. It rests on voxels only (their layer), so it never
// pushes players about; players pick it up through their pickup trigger.
struct ItemDropValues {
  const ItemTemplate* item = nullptr;
  float size;
  float lifetime;
  int visRange;
  float visUpdateInterval;
  float positionTickRate;
  uint32_t restsOn;  // layers of the voxels it lands on
  const ModelPart* model = nullptr;  // how it looks, from the model file; nullptr: unseen

  ItemDropValues(const std::string& name, const nlohmann::json& authored)
      : size(JsonNumberOr(authored, "size", 0.25f)),
        lifetime(JsonNumberOr(authored, "lifetime", 300.0f)),
        visRange(JsonNumberOr(authored, "visRange", 12)),
        visUpdateInterval(JsonNumberOr(authored, "visUpdateInterval", 1.0f)),
        positionTickRate(JsonNumberOr(authored, "positionTickRate", 0.1f)),
        restsOn(JsonNumberOr(authored, "restsOnLayers", 1u << 8)) {
    const std::string itemName = authored.value("item", std::string());
    auto it = ItemTemplate::dict().find(itemName);
    if (it == ItemTemplate::dict().end()) throw TemplateError("item drop " + name + " names unknown item \"" + itemName + "\"");
    item = &it->second;
    if (authored.contains("model")) {
      const std::string modelName = authored.at("model").get<std::string>();
      model = ModelLibrary::Game().Find(modelName);
      if (model == nullptr) throw TemplateError("item drop " + name + " names unknown model \"" + modelName + "\"");
    }
  }

  void Build(GameObject& object) const {
    object.AddComponent<NetworkIdentity>();
    auto& interest = object.AddComponent<NetworkProximityCheckerCustom>();
    interest.visRange = visRange;
    interest.visUpdateInterval = visUpdateInterval;
    object.AddComponent<NetworkPosition>().tickRate = positionTickRate;
    object.AddComponent<BoxCollider>().size = glm::vec3(size);
    object.AddComponent<RigidBody>().collisionMask = restsOn;
    object.AddComponent<ItemDrop>().item = item;
    object.AddComponent<NetworkDestroyAfter>().time = lifetime;
    if (model != nullptr && object.GetScene().graphicsDevice) {
      BuiltModel ignored;
      BuildPartInto(object, *model, ignored);
    }
  }
};

// A number or word that floats up from where it appears and fades away (the damage popup).
void BuildFloatingText(GameObject& object, const nlohmann::json& authored) {
  auto& text = object.AddComponent<TextRenderer>();
  text.pixelHeight = JsonNumberOr(authored, "pixelHeight", text.pixelHeight);
  if (authored.contains("color")) text.materials.front().color = ReadColor(authored, text.materials.front().color);
  auto& away = object.AddComponent<FloatAway>();
  away.riseSpeed = JsonNumberOr(authored, "riseSpeed", away.riseSpeed);
  away.lifetime = JsonNumberOr(authored, "lifetime", away.lifetime);
  // Faded out over its whole life (or from fadeDelay on), gone as it reaches transparent.
  auto& fade = object.AddComponent<TextMeshFadeAlpha>();
  fade.delay = JsonNumberOr(authored, "fadeDelay", fade.delay);
  fade.duration = away.lifetime - fade.delay;
  object.AddComponent<FaceCamera>();
}

// Templates authored with a "builder" name are made by that builder.
TemplateRegistry::Builder AuthoredBuilder(const std::string& name, const nlohmann::json& authored) {
  const std::string builder = authored.value("builder", std::string());
  if (builder == "Voxel") {
    return [values = VoxelValues(authored)](GameObject& object, const nlohmann::json&) { values.Build(object); };
  }
  if (builder == "FloatingText") {
    return [](GameObject& object, const nlohmann::json& values) { BuildFloatingText(object, values); };
  }
  if (builder == "ItemDrop") {
    return [values = ItemDropValues(name, authored)](GameObject& object, const nlohmann::json&) { values.Build(object); };
  }
  throw TemplateError("template " + name + " names an unknown builder \"" + builder + "\"");
}
}  // namespace

void RegisterGameTemplates(TemplateRegistry& registry, const nlohmann::json& authored) {
  registry.LoadAuthored(authored);
  RegisterModelTemplates(registry, ModelLibrary::Game());
  registry.Register("Player", BuildPlayer);
  for (const auto& [name, values] : authored.items()) {
    if (values.is_object() && values.contains("builder")) {
      registry.Register(name, AuthoredBuilder(name, values));
    }
  }
}

const TemplateRegistry& GameTemplates() {
  static const TemplateRegistry registry = [] {
    TemplateRegistry built;
    RegisterGameTemplates(built, LoadJsonFile(AssetsDir() / "templates.json"));
    return built;
  }();
  return registry;
}

}  // namespace vox
