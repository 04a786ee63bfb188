/*
 * Polls the local player's health each frame and turns it into the panel's visibility and a freeze
 * of the game. Freeze records what it stopped, either the clock or one movement component, and
 * Unfreeze undoes only what was recorded, so both can be called every frame. The button takes the
 * same way out through Respawn, which also ends a pure client's session.
 */
#include "game/ui/UIRespawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"

namespace vox {

void UIRespawn::Awake() {
  button.label = "Respawn";
}

bool UIRespawn::IsShown() const { return panel != nullptr && panel->ActiveInHierarchy(); }

void UIRespawn::Update() {
  Player* player = ClientLocalPlayer(GetScene());
  if (player == nullptr) {
    if (panel != nullptr) panel->SetActive(false);
    Unfreeze();
    return;
  }
  const bool dead = player->health() == 0;
  if (panel != nullptr) panel->SetActive(dead);
  if (dead) {
    const NetworkManager* manager = NetworkManager::Of(GetScene());
    // Runs again on each frame of death. Without a manager the game counts as not hosted, so the
    // clock is stopped.
    Freeze(manager != nullptr && manager->IsServerActive());
  } else {
    // Alive again without the button (healed): nothing is left to hold the game for.
    Unfreeze();
  }
  button.onClick = [this] { Respawn(); };
}

void UIRespawn::Freeze(bool host) {
  if (!host) {
    GetScene().clock.timeScale = 0.0;
    frozeTime_ = true;
    return;
  }
  Player* player = ClientLocalPlayer(GetScene());
  auto* movement = player != nullptr ? player->Object().GetComponent<FirstPersonControllerImproved>() : nullptr;
  // A movement that is already held is not recorded: either this component did it on an earlier
  // frame, or something else did and Unfreeze must not release it.
  if (movement != nullptr && !movement->held) {
    movement->held = true;
    frozenMovement_ = movement;
  }
}

void UIRespawn::Unfreeze() {
  // The scale returns to 1, not to an earlier value, and only if this component had set it to 0.
  if (frozeTime_) GetScene().clock.timeScale = 1.0;
  frozeTime_ = false;
  // The movement goes with its player: let it go again only while that player is still here.
  Player* player = ClientLocalPlayer(GetScene());
  // The stored pointer may outlive its component, so it is compared with the current player's
  // movement and used only when they match.
  if (frozenMovement_ != nullptr && player != nullptr &&
      player->Object().GetComponent<FirstPersonControllerImproved>() == frozenMovement_) {
    frozenMovement_->held = false;
  }
  frozenMovement_ = nullptr;
}

void UIRespawn::Respawn() {
  SendMsgAndroidUtil::ClickSelectBtn("ReturnMenu");
  // The command goes out before StopClient below, while the client still has its session.
  if (Player* player = ClientLocalPlayer(GetScene())) player->CmdRespawn();
  NetworkManager* manager = NetworkManager::Of(GetScene());
  if (manager != nullptr && manager->IsClientActive() && !manager->IsServerActive()) {
    manager->StopClient();
    GetScene().LoadScene(0);
  }
  Unfreeze();
  if (panel != nullptr) panel->SetActive(false);
}

}  // namespace vox
