// Cost of one CharacterController::Move over a flat floor of 10,000 unit voxels (100 x 100, centred
// on whole coordinates as the game places them), with eight other players' capsules about: a
// walking step on the floor (the fixed step's move at run speed with the downward stick), a
// walking step into a wall, and a falling step at the frame clock's worst (a 0.25 s frame at 50
// units per second) that lands.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
namespace {

constexpr int kFloorSide = 100;
constexpr float kStand = 0.5f + 0.01f;  // feet on the floor's top face, skin clear

struct VoxelFloor {
  Scene scene;
  CharacterController* player = nullptr;

  VoxelFloor() {
    PhysicsWorld::Of(scene).SetCellShift(0.5);
    for (int x = 0; x < kFloorSide; ++x) {
      for (int z = 0; z < kFloorSide; ++z) {
        GameObject& voxel = scene.CreateObject("voxel");
        voxel.transform.position = glm::vec3(x, 0, z);
        voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
      }
    }
    // A wall across x = 60.
    for (int z = 0; z < kFloorSide; ++z) {
      GameObject& voxel = scene.CreateObject("wall");
      voxel.transform.position = glm::vec3(60, 1, z);
      voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
    }
    for (int i = 0; i < 8; ++i) Capsule(glm::vec3(10.0f + 10.0f * i, kStand, 80.0f));
    player = &Capsule(glm::vec3(50.0f, kStand, 50.0f)).Object().AddComponent<CharacterController>();
  }

  CapsuleCollider& Capsule(glm::vec3 feet) {
    GameObject& object = scene.CreateObject("player");
    object.transform.position = feet;
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    capsule.center = glm::vec3(0.0f, 1.0f, 0.0f);
    return capsule;
  }

  void Place(glm::vec3 feet) {
    player->Object().transform.position = feet;
    player->Move(glm::vec3(0.0f, -0.2f, 0.0f));  // grounded, as a walking player is
  }
};

// 8 units/s for 0.02 s, with the stick-to-ground speed of 10 units/s.
void BM_ControllerWalkOnFloor(benchmark::State& state) {
  VoxelFloor floor;
  floor.Place({50.0f, kStand, 50.0f});
  int steps = 0;
  for (auto _ : state) {
    floor.player->Move({0.16f, -0.2f, 0.0f});
    if (++steps == 100) {  // 16 units on: back to the start
      state.PauseTiming();
      floor.Place({40.0f, kStand, 50.0f});
      steps = 0;
      state.ResumeTiming();
    }
  }
  if (!floor.player->IsGrounded()) state.SkipWithError("the walker left the floor");
  state.counters["cells"] = floor.player->LastMoveStats().cellsVisited;
}
BENCHMARK(BM_ControllerWalkOnFloor)->Unit(benchmark::kMicrosecond);

// Pressed against the wall: the sideways pass stops, and the stepped try runs as well.
void BM_ControllerWalkIntoWall(benchmark::State& state) {
  VoxelFloor floor;
  floor.Place({58.0f, kStand, 50.0f});
  for (auto _ : state) floor.player->Move({0.16f, -0.2f, 0.0f});
  if (!floor.player->IsGrounded()) state.SkipWithError("the walker left the floor");
  state.counters["cells"] = floor.player->LastMoveStats().cellsVisited;
}
BENCHMARK(BM_ControllerWalkIntoWall)->Unit(benchmark::kMicrosecond);

// 12.5 units in one move, at a slant, from 10 units up onto the floor.
void BM_ControllerFallOntoFloor(benchmark::State& state) {
  VoxelFloor floor;
  for (auto _ : state) {
    state.PauseTiming();
    floor.player->Object().transform.position = {30.0f, 10.5f, 50.0f};
    state.ResumeTiming();
    floor.player->Move({7.5f, -10.0f, 0.0f});
  }
  if (!floor.player->IsGrounded()) state.SkipWithError("the faller did not land");
  state.counters["cells"] = floor.player->LastMoveStats().cellsVisited;
}
BENCHMARK(BM_ControllerFallOntoFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
