/*
 * Works out placement by recursion: it climbs until an object lacks a parent or a LocalPose, then
 * composes downward.
 */
#include "engine/model/LocalPose.h"

#include "engine/core/GameObject.h"

namespace vox {

WorldPlacement WorldPlacementOf(const GameObject& object) {
  const GameObject* parent = object.Parent();
  const LocalPose* local = parent == nullptr ? nullptr : object.GetComponent<LocalPose>();
  if (local == nullptr) return WorldPlacement{object.transform.position, object.transform.rotation, 1.0f};
  const WorldPlacement base = WorldPlacementOf(*parent);
  // The parent's scale applies before its rotation: local x 2 under scale 0.5 is offset by 1.
  return WorldPlacement{base.position + base.rotation * (base.scale * local->position), base.rotation * local->rotation,
                        base.scale * local->scale};
}

}  // namespace vox
