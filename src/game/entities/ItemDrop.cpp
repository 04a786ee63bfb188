/*
 * Looks half a unit beneath the drop and, over an inactive solid voxel, stops it and sets its
 * height. Awake must have run first, as the registry is used unchecked.
 */
#include "game/entities/ItemDrop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/world/Cells.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"

namespace vox {

void ItemDrop::Awake() {
  rb_ = Object().GetComponent<RigidBody>();
  registry_ = &WorldRegistry::Of(GetScene());
}

void ItemDrop::SupportOverInactiveVoxels() {
  glm::vec3 p = Object().transform.position;
  const std::optional<CellKey> below = FiniteCellOf(p - glm::vec3(0.0f, 0.5f, 0.0f));
  if (!below) return;
  Voxel* voxel = registry_->VoxelAt(*below);
  // Active voxels are left to physics, and walk-through ones let the drop fall.
  if (voxel == nullptr || voxel->Object().ActiveInHierarchy() || voxel->Shared().walkThrough) return;
  if (rb_ == nullptr) return;  // nothing to stop
  rb_->SetVelocity(glm::vec3(0.0f));
  // A cell at y 4 puts the drop at 4.5.
  Object().transform.position = glm::vec3(p.x, static_cast<float>(below->y) + 0.5f, p.z);
}

}  // namespace vox
