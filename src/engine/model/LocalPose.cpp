#include "engine/model/LocalPose.h"

#include "engine/core/GameObject.h"

namespace vox {

Transform WorldPoseOf(const GameObject& object) {
  const GameObject* parent = object.Parent();
  const LocalPose* local = parent == nullptr ? nullptr : object.GetComponent<LocalPose>();
  if (local == nullptr) return object.transform;
  const Transform base = WorldPoseOf(*parent);
  return Transform{base.position + base.rotation * local->position, base.rotation * local->rotation};
}

}  // namespace vox
