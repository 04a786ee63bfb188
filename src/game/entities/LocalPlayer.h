#pragma once
// The Player of this client's own character, or nullptr: while there is none (not logged in, not
// spawned yet, a dedicated server), every piece of the user interface does nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "game/entities/Player.h"

namespace vox {

inline Player* ClientLocalPlayer(Scene& scene) {
  NetworkManager* manager = NetworkManager::Of(scene);
  if (manager == nullptr) return nullptr;
  NetworkIdentity* identity = manager->ClientObjects().LocalPlayer();
  if (identity == nullptr || identity->Object().IsDestroyed()) return nullptr;
  return identity->Object().GetComponent<Player>();
}

// The object that the phone shell's height buttons and its ad handler move: the local player's own
// object, found through the client rather than by name, since that object carries its character's
// name (which chat and name tags show). nullptr while there is no local player.
inline GameObject* ScenePlayerObject(Scene& scene) {
  Player* player = ClientLocalPlayer(scene);
  return player != nullptr ? &player->Object() : nullptr;
}

}  // namespace vox
