#include "Aim.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "ObservedWorld.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/entities/Player.h"
#include "game/world/Voxel.h"

namespace vox {

void AimAt(Player& player, glm::vec3 point) {
  const glm::vec3 d = point - player.EyePosition();
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  if (!(horizontal > 1e-6f || std::abs(d.y) > 1e-6f) || !std::isfinite(horizontal)) return;
  // LookDirection() = (sin yaw cos pitch, sin pitch, cos yaw cos pitch).
  if (horizontal > 1e-6f) player.yaw = glm::degrees(std::atan2(d.x, d.z));
  player.pitch = glm::degrees(std::atan2(d.y, horizontal));
}

bool AimsAt(const Player& player, const GameObject& target) {
  auto hit = player.RaycastForwardWithoutSelf(player.playerSync.clickActionRange);
  return hit && &hit->collider->Object() == &target;
}

bool AimAtVoxel(Player& player, const Voxel& voxel) {
  const glm::vec3 centre = CellCentre(voxel.Cell());
  AimAt(player, centre);
  if (AimsAt(player, voxel.Object())) return true;
  AimAt(player, centre + glm::vec3(0.0f, 0.4f, 0.0f));
  return AimsAt(player, voxel.Object());
}

}  // namespace vox
