#pragma once
// An authored start point for new player objects: the session layer picks among the scene's start
// points round-robin.
//
// The scene's start points are listed as they are made, so that a login does not look through
// every object of a world of voxels for them.
#include <vector>

#include "engine/core/Component.h"

namespace vox {

class Scene;

class NetworkStartPosition : public Component {
 public:
  // The scene's start points whose objects are not destroyed, in the order they were made.
  static std::vector<NetworkStartPosition*> LiveIn(Scene& scene);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace vox
