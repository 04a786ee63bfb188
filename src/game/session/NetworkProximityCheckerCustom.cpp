#include "game/session/NetworkProximityCheckerCustom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {

namespace {

// The identity of a collider's object or of its nearest ancestor that has one.
NetworkIdentity* IdentityOf(GameObject* object) {
  for (; object != nullptr; object = object->Parent()) {
    if (auto* identity = object->GetComponent<NetworkIdentity>()) return identity;
  }
  return nullptr;
}

}  // namespace

bool NetworkProximityCheckerCustom::OnRebuildObservers(std::vector<NetConnection*>& observers, bool) {
  if (forceHidden) {
    // The owner keeps seeing its own object.
    if (auto* identity = Object().GetComponent<NetworkIdentity>(); identity != nullptr && identity->connectionToClient) {
      observers.push_back(identity->connectionToClient);
    }
    return true;
  }
  PhysicsWorld* world = PhysicsWorld::Find(GetScene());
  std::vector<Collider*> found;
  if (checkMethod == CheckMethod::Physics3D) {
    // Only a client's player can observe, and no player is a static collider (the statics are the
    // world's voxels, which belong to the server): the static grid holds no observer.
    if (world != nullptr) found = world->OverlapSphereMoving(Object().transform.position, static_cast<float>(visRange));
  } else if (checkMethod == CheckMethod::Physics2D) {
    glm::vec3 p = Object().transform.position;
    if (world != nullptr) found = world->OverlapCircle2D({p.x, p.y}, static_cast<float>(visRange));
  } else {
    return false;
  }
  for (Collider* collider : found) {
    NetworkIdentity* identity = IdentityOf(&collider->Object());
    if (identity != nullptr && identity->connectionToClient != nullptr) observers.push_back(identity->connectionToClient);
  }
  return true;
}

}  // namespace vox
