#pragma once
// The player's pickup volume: a trigger sphere on a child object of the player, on a layer of its
// own, so that it collects item drops without getting in the way of aiming or of placing a voxel
// next to the player (those look only at interactionLayers). It follows the player's position
// every frame, before the physics steps, and hands what touches it to the player.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace vox {

class Player;

class PlayerPickup : public Component, public ContactListener {
 public:
  PlayerPickup(Player& player, glm::vec3 offset) : player_(&player), offset_(offset) {}
  void OnTriggerEnter(Collider& other) override;

 protected:
  void LateUpdate() override;

 private:
  Player* player_;
  glm::vec3 offset_;
};

}  // namespace vox
