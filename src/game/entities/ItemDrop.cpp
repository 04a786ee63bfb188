#include "game/entities/ItemDrop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"

namespace vox {

void ItemDrop::Awake() { rb_ = Object().GetComponent<RigidBody>(); }

void ItemDrop::SupportOverInactiveVoxels() {
  glm::vec3 p = Object().transform.position;
  auto x = RoundToInt(p.x);
  auto y = RoundToInt(p.y - 0.5f);
  auto z = RoundToInt(p.z);
  if (!x || !y || !z) return;
  Voxel* voxel = WorldRegistry::Of(GetScene()).VoxelAt(CellKey{*x, *y, *z});
  if (voxel == nullptr || voxel->Object().ActiveInHierarchy() || voxel->walkThrough) return;
  if (rb_ == nullptr) return;  // nothing to stop
  rb_->SetVelocity(glm::vec3(0.0f));
  Object().transform.position = glm::vec3(p.x, static_cast<float>(*y) + 0.5f, p.z);
}

}  // namespace vox
