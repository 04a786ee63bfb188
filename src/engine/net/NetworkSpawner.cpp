/*
 * Instantiates a template in the scene and hands the result to the server's replication. Each step
 * that yields no usable object returns early, so the server is only given objects that survived
 * their creation.
 */
#include "engine/net/NetworkSpawner.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/ServerReplication.h"

namespace vox {

GameObject* NetworkSpawner::Spawn(uint32_t assetId, glm::vec3 position, GameObject* parent) const {
  if (server_ == nullptr) {
    spdlog::warn("NetworkSpawner.Spawn is server-only");
    return nullptr;
  }
  if (scene_->templates == nullptr) return nullptr;
  GameObject* object = scene_->templates->Instantiate(*scene_, assetId, position);
  if (object == nullptr) {
    spdlog::error("no template with asset id {:#x} to spawn", assetId);
    return nullptr;
  }
  if (object->IsDestroyed()) return nullptr;  // refused itself at creation
  // The parent is set before the server spawns the object, so the spawn already finds it in its
  // hierarchy.
  if (parent != nullptr) object->SetParent(parent);
  server_->Spawn(*object);
  return object;
}

void NetworkSpawner::Destroy(GameObject& object) const {
  if (server_ != nullptr) {
    server_->Destroy(object);
  } else {
    scene_->Destroy(object);
  }
}

}  // namespace vox
