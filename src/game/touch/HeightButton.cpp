/*
 * Keeps a press's claim on the player's movement balanced: PointerDown raises heightHolds through
 * Hold, and PointerUp lowers it again if that player is still the scene's.
 */
#include "game/touch/HeightButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"

namespace vox {

void HeightButton::PointerDown() {
  // Ends an earlier press first, so a repeated press cannot leave an extra hold behind.
  PointerUp();
  player = ScenePlayerObject(GetScene());
  isdown = player != nullptr;
  Hold(isdown);
}

void HeightButton::PointerUp() {
  // The pointer is compared before Hold reads through it, because the object may already be gone.
  if (holding_ && ScenePlayerObject(GetScene()) == player) Hold(false);
  holding_ = false;
  isdown = false;
}

GameObject* HeightButton::HeldPlayer() {
  if (!isdown) return nullptr;
  if (player == nullptr || ScenePlayerObject(GetScene()) != player) {
    holding_ = false;  // its movement went with it
    isdown = false;
    return nullptr;
  }
  return player;
}

void HeightButton::Hold(bool hold) {
  if (player == nullptr || hold == holding_) return;
  if (auto* movement = player->GetComponent<FirstPersonControllerImproved>()) {
    movement->heightHolds = std::max(0, movement->heightHolds + (hold ? 1 : -1));
  }
  holding_ = hold;
}

}  // namespace vox
