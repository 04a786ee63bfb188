// Cost of one fixed step of the physics world (bodies, then trigger tracking) with N item drops
// over a terrain of 20,000 unit voxels (100 x 100, two deep): resting on it, falling onto it, and
// with pickup triggers about. Argument: the number of bodies (of players for the crowd).
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/common.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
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

// N players all in one place, as a crowd at a start point: each a capsule with a pickup sphere of
// radius 0.9 on a child, standing within a square of 6 units and shuffling a little every step,
// so most pickups overlap many capsules and a few pairs begin and end each step. Second argument:
// the voxels under the crowd taken out (and put back the step after) each step, as by mining.
void BM_CrowdedPickupTriggers(benchmark::State& state) {
  Terrain terrain(0, 0.0f);
  std::vector<Collider*> floor;
  for (const auto& object : terrain.scene.Objects()) {
    glm::vec3 p = object->transform.position;
    if (p.y > 1.0f && p.x > 47.0f && p.x < 53.0f && p.z > 47.0f && p.z < 53.0f) floor.push_back(object->GetComponent<BoxCollider>());
  }
  size_t mined = 0;
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> across(47.0f, 53.0f);
  std::uniform_real_distribution<float> shuffle(-0.05f, 0.05f);
  std::vector<GameObject*> players;
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject& player = terrain.scene.CreateObject("player");
    player.transform.position = {across(rng), kTop, across(rng)};
    auto& body = player.AddComponent<CapsuleCollider>();
    body.radius = 0.4f;
    body.height = 1.8f;
    body.center = {0.0f, 0.9f, 0.0f};
    GameObject& pickup = terrain.scene.CreateObject("pickup");
    pickup.transform.position = player.transform.position;
    pickup.SetParent(&player);
    auto& sphere = pickup.AddComponent<SphereCollider>();
    sphere.radius = 0.9f;
    sphere.center = {0.0f, 0.9f, 0.0f};
    sphere.isTrigger = true;
    players.push_back(&player);
  }
  terrain.Step();
  for (auto _ : state) {
    for (GameObject* player : players) {
      glm::vec3 moved = player->transform.position + glm::vec3(shuffle(rng), 0.0f, shuffle(rng));
      player->transform.position = glm::clamp(moved, glm::vec3(47.0f, kTop, 47.0f), glm::vec3(53.0f, kTop, 53.0f));
    }
    for (int64_t i = 0; i < state.range(1); ++i) {
      floor[mined % floor.size()]->SetEnabled(true);
      floor[(mined + static_cast<size_t>(state.range(1))) % floor.size()]->SetEnabled(false);
      ++mined;
    }
    terrain.Step();
  }
  state.counters["pairs"] = static_cast<double>(terrain.world->TriggerOverlapCount());
}
BENCHMARK(BM_CrowdedPickupTriggers)->Args({256, 0})->Args({256, 8})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vox
