#pragma once
// A small physical object in the world that stands for one unit of an item: left by a broken
// voxel, it falls, and a player collects it by touching it (the player's pickup trigger). It
// replicates nothing itself; the drop template's other components carry its position.
//
// Every physics step, on every peer, a drop over a cell whose voxel object exists but is inactive
// (a voxel a host's client does not show) is held on top of that cell: the inactive voxel's
// collider no longer carries it, so without this it would fall through the world there.
#include "engine/core/Component.h"
#include "game/data/ItemTemplate.h"

namespace vox {

class RigidBody;
class WorldRegistry;

class ItemDrop : public Component {
 public:
  // The item this drop gives, one unit; nullptr gives nothing.
  const ItemTemplate* item = nullptr;

  // The support step above (FixedUpdate runs it; public for tests).
  void SupportOverInactiveVoxels();

 protected:
  void Awake() override;
  void FixedUpdate() override { SupportOverInactiveVoxels(); }

 private:
  RigidBody* rb_ = nullptr;
  WorldRegistry* registry_ = nullptr;  // voxels of this scene, looked up once
};

}  // namespace vox
