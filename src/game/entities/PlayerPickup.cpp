#include "game/entities/PlayerPickup.h"

#include "engine/core/GameObject.h"
#include "game/entities/Player.h"

namespace vox {

void PlayerPickup::LateUpdate() { Object().transform.position = player_->Object().transform.position + offset_; }

void PlayerPickup::OnTriggerEnter(Collider& other) {
  // Where it stands now: the player may have moved since the last frame.
  LateUpdate();
  player_->PickUp(other);
}

}  // namespace vox
