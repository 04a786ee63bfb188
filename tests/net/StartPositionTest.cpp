// The start points a login is placed at: round-robin over the scene's live start points, in the
// order they were made.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkStartPosition.h"

namespace vox {
namespace {

TEST(StartPositions, RoundRobinOverTheLiveOnesInTheOrderTheyWereMade) {
  Scene scene;
  auto& manager = scene.CreateObject("NetworkManager").AddComponent<NetworkManager>();
  EXPECT_EQ(manager.GetStartPosition(), nullptr);
  std::vector<GameObject*> starts;
  for (const char* name : {"a", "b", "c"}) {
    GameObject& start = scene.CreateObject(name);
    start.AddComponent<NetworkStartPosition>();
    starts.push_back(&start);
    scene.CreateObject("other");  // objects in between are not start points
  }
  EXPECT_EQ(manager.GetStartPosition(), starts[0]);
  EXPECT_EQ(manager.GetStartPosition(), starts[1]);
  EXPECT_EQ(manager.GetStartPosition(), starts[2]);
  EXPECT_EQ(manager.GetStartPosition(), starts[0]);
  // A destroyed one is out at once, before its object is freed at the end of the frame.
  scene.Destroy(*starts[1]);
  std::vector<GameObject*> picked;
  for (int i = 0; i < 4; ++i) picked.push_back(manager.GetStartPosition());
  scene.RunFrame(0.02);
  for (int i = 0; i < 2; ++i) picked.push_back(manager.GetStartPosition());
  for (GameObject* start : picked) EXPECT_NE(start, starts[1]);
  EXPECT_EQ(picked.size(), 6u);
  scene.Destroy(*starts[0]);
  scene.Destroy(*starts[2]);
  scene.RunFrame(0.02);
  EXPECT_EQ(manager.GetStartPosition(), nullptr);
}

}  // namespace
}  // namespace vox
