#include "engine/net/NetworkStartPosition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

namespace {

// Every start point of one scene, destroyed ones until the end of their frame.
struct StartPositionList {
  std::vector<NetworkStartPosition*> all;
};

}  // namespace

std::vector<NetworkStartPosition*> NetworkStartPosition::LiveIn(Scene& scene) {
  std::vector<NetworkStartPosition*> live;
  for (NetworkStartPosition* start : scene.Service<StartPositionList>().all) {
    if (!start->Object().IsDestroyed()) live.push_back(start);
  }
  return live;
}

void NetworkStartPosition::Awake() { GetScene().Service<StartPositionList>().all.push_back(this); }

void NetworkStartPosition::OnDestroy() { std::erase(GetScene().Service<StartPositionList>().all, this); }

}  // namespace vox
