#include "game/session/SessionScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkStartPosition.h"
#include "game/session/GameTemplates.h"
#include "game/entities/DetectFocus.h"
#include "game/session/NetworkManagerSandbox.h"

namespace vox {

namespace {
// The authored layout, read once per process: a bot process builds hundreds of scenes from it.
const nlohmann::json& SceneLayout() {
  static const nlohmann::json layout = LoadJsonFile(AssetsDir() / "scene.json");
  return layout;
}
}  // namespace

NetworkManagerSandbox& CreateSessionObjects(Scene& scene, const std::string& dataDir) {
  scene.templates = &GameTemplates();
  const nlohmann::json& layout = SceneLayout();
  int index = 0;
  for (const auto& point : layout.at("startPoints")) {
    GameObject& start = scene.CreateObject("StartPoint" + std::to_string(index++));
    const auto coordinate = [&point](size_t axis) { return JsonNumber<float>(point.at(axis), "startPoints"); };
    start.transform.position = glm::vec3(coordinate(0), coordinate(1), coordinate(2));
    start.AddComponent<NetworkStartPosition>();
  }
  auto& session = scene.CreateObject("NetworkManager").AddComponent<NetworkManagerSandbox>();
  session.dataDir = dataDir;
  // The application's focus for the first-person movement, from the platform's reports.
  scene.CreateObject("DetectFocus").AddComponent<DetectFocus>();
  return session;
}

}  // namespace vox
