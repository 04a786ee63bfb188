/*
 * Builds up a sinking speed frame by frame and applies it to the held player's height, doing
 * nothing once HeldPlayer returns nullptr.
 */
#include "game/touch/ButtonUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "game/entities/LocalPlayer.h"

namespace vox {

void ButtonUp::Update() {
  GameObject* held = HeldPlayer();
  if (held == nullptr) return;
  const float dt = static_cast<float>(GetScene().clock.deltaTime);
  // Speed changes before position: from t = 0 with dt 0.02, t becomes -0.1 and the player drops
  // 0.002 units.
  t -= dt * 5.0f;
  held->transform.position.y += t * dt;
}

void ButtonUp::DownButtonClick() {
  GameObject* target = ScenePlayerObject(GetScene());
  if (target == nullptr) return;
  if (auto* controller = target->GetComponent<CharacterController>()) controller->SetEnabled(true);
}

}  // namespace vox
