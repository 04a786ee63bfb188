/*
 * Lifts the held player frame by frame, at a speed that itself grows with frame time.
 */
#include "game/touch/ButtonDown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

void ButtonDown::OnPointerDown() {
  PointerDown();
  if (player != nullptr) x = player->transform.position.y;
}

void ButtonDown::Update() {
  GameObject* held = HeldPlayer();
  if (held == nullptr) return;
  glm::vec3& position = held->transform.position;
  if (position.y > x + 50.0f) return;
  const float dt = static_cast<float>(GetScene().clock.deltaTime);
  t += dt * 10.0f;
  // With 0.1 s frames from t = 0, t becomes 1, then 2, and the rise is 0.1, then 0.2.
  position.y += t * dt;
}

}  // namespace vox
