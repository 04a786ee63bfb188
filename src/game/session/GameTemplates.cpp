#include "game/session/GameTemplates.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/entities/Player.h"
#include "game/session/NetworkPosition.h"
#include "game/session/NetworkProximityCheckerCustom.h"

namespace vox {

namespace {

// The player character: identity, interest by range, position, name and clock for the clients
// that see it, and the Player itself. Tag "Player" comes with the authored values.
void BuildPlayer(GameObject& object, const nlohmann::json& authored) {
  object.AddComponent<NetworkIdentity>();
  auto& interest = object.AddComponent<NetworkProximityCheckerCustom>();
  interest.visRange = authored.value("visRange", interest.visRange);
  interest.visUpdateInterval = authored.value("visUpdateInterval", interest.visUpdateInterval);
  object.AddComponent<NetworkPosition>().tickRate = authored.value("positionTickRate", 0.1f);
  object.AddComponent<NetworkName>();
  object.AddComponent<NetworkTime>();
  // The body: an upright capsule standing on the object's position.
  auto& body = object.AddComponent<CapsuleCollider>();
  body.radius = authored.value("capsuleRadius", body.radius);
  body.height = authored.value("capsuleHeight", body.height);
  body.center = glm::vec3(0.0f, body.height * 0.5f, 0.0f);
  object.AddComponent<Player>().Configure(authored);
}

}  // namespace

void RegisterGameTemplates(TemplateRegistry& registry, const nlohmann::json& authored) {
  registry.LoadAuthored(authored);
  registry.Register("Player", BuildPlayer);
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
