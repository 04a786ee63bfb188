// Cost of one fixed step of the physics world (bodies, then trigger tracking) with N item drops
// over a terrain of 20,000 unit voxels (100 x 100, two deep): resting on it, falling onto it, and
// with pickup triggers about. Argument: the number of bodies.
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace vox {
namespace {

constexpr int kTerrainSide = 100;
constexpr float kTop = 2.0f;  // the terrain's top face

struct Terrain {
  Scene scene;
  PhysicsWorld* world = nullptr;
  std::vector<RigidBody*> bodies;
  std::vector<glm::vec3> starts;

  explicit Terrain(int bodyCount, float heightAboveTop) {
    world = &PhysicsWorld::Of(scene);
    for (int x = 0; x < kTerrainSide; ++x) {
      for (int y = 0; y < 2; ++y) {
        for (int z = 0; z < kTerrainSide; ++z) {
          GameObject& voxel = scene.CreateObject("voxel");
          voxel.transform.position = glm::vec3(x, y, z) + glm::vec3(0.5f);
          voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
        }
      }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(1.0f, kTerrainSide - 1.0f);
    for (int i = 0; i < bodyCount; ++i) {
      GameObject& drop = scene.CreateObject("drop");
      glm::vec3 start(across(rng), kTop + 0.125f + heightAboveTop, across(rng));
      drop.transform.position = start;
      drop.AddComponent<BoxCollider>().size = glm::vec3(0.25f);
      bodies.push_back(&drop.AddComponent<RigidBody>());
      starts.push_back(start);
    }
  }

  void Step() { world->FixedUpdate(); }

  void Restart() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->Object().transform.position = starts[i];
      bodies[i]->SetVelocity(glm::vec3(0.0f));
    }
  }
};

void BM_RestingBodies(benchmark::State& state) {
  Terrain terrain(static_cast<int>(state.range(0)), 0.0f);
  for (int i = 0; i < 2 * RigidBody::kRestSteps; ++i) terrain.Step();
  if (terrain.world->RestingBodyCount() != terrain.bodies.size()) state.SkipWithError("bodies did not come to rest");
  for (auto _ : state) terrain.Step();
  state.counters["resting"] = static_cast<double>(terrain.world->RestingBodyCount());
}
BENCHMARK(BM_RestingBodies)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Resting bodies while a voxel far from them is removed and put back every step (mining): every
// resting body compares itself with the removed box.
void BM_RestingBodiesWhileVoxelsChange(benchmark::State& state) {
  Terrain terrain(static_cast<int>(state.range(0)), 0.0f);
  for (int i = 0; i < 2 * RigidBody::kRestSteps; ++i) terrain.Step();
  GameObject& mined = terrain.scene.CreateObject("mined");
  mined.transform.position = {50.5f, -5.5f, 50.5f};
  auto& box = mined.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
  for (auto _ : state) {
    box.SetEnabled(false);
    box.SetEnabled(true);
    terrain.Step();
  }
  state.counters["resting"] = static_cast<double>(terrain.world->RestingBodyCount());
}
BENCHMARK(BM_RestingBodiesWhileVoxelsChange)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Bodies falling from 6 units above the terrain; every 40 steps (before any lands) they start over.
void BM_FallingBodies(benchmark::State& state) {
  Terrain terrain(static_cast<int>(state.range(0)), 6.0f);
  int step = 0;
  for (auto _ : state) {
    terrain.Step();
    if (++step == 40) {
      state.PauseTiming();
      terrain.Restart();
      step = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FallingBodies)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Resting drops and 100 players' pickup triggers (spheres of radius 1.5) standing among them.
void BM_PickupTriggersAmongRestingBodies(benchmark::State& state) {
  Terrain terrain(static_cast<int>(state.range(0)), 0.0f);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(1.0f, kTerrainSide - 1.0f);
  for (int i = 0; i < 100; ++i) {
    GameObject& player = terrain.scene.CreateObject("player");
    player.transform.position = {across(rng), kTop + 0.9f, across(rng)};
    auto& pickup = player.AddComponent<SphereCollider>();
    pickup.radius = 1.5f;
    pickup.isTrigger = true;
  }
  for (int i = 0; i < 2 * RigidBody::kRestSteps; ++i) terrain.Step();
  for (auto _ : state) terrain.Step();
  state.counters["pairs"] = static_cast<double>(terrain.world->TriggerOverlapCount());
}
BENCHMARK(BM_PickupTriggersAmongRestingBodies)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
