// Query costs over a field of 50,000 static unit boxes: a 100 x 100 terrain five voxels deep
// (y = 0..4) with a player-sized capsule and a few moving spheres about, as a server holds them.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace vox {
namespace {

constexpr int kSide = 100;
constexpr int kDepth = 5;

struct Field {
  Scene scene;
  PhysicsWorld* world = nullptr;

  Field() {
    world = &PhysicsWorld::Of(scene);
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kDepth; ++y) {
        for (int z = 0; z < kSide; ++z) {
          GameObject& voxel = scene.CreateObject("voxel");
          voxel.transform.position = glm::vec3(x, y, z) + glm::vec3(0.5f);
          voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
        }
      }
    }
    GameObject& player = scene.CreateObject("player");
    player.transform.position = {50.0f, 6.0f, 50.0f};
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    for (int i = 0; i < 8; ++i) {
      GameObject& drop = scene.CreateObject("drop");
      drop.transform.position = {10.0f + 10.0f * i, 5.3f, 30.0f};
      drop.AddComponent<SphereCollider>().radius = 0.25f;
    }
  }
};

Field& SharedField() {
  static Field field;
  return field;
}

// Rays from eye height above the surface in random directions, mostly looking down at it.
struct Rays {
  std::vector<glm::vec3> origins;
  std::vector<glm::vec3> directions;
  explicit Rays(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> across(5.0f, 95.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 1024; ++i) {
      origins.emplace_back(across(rng), kDepth + 1.6f, across(rng));
      glm::vec3 d(unit(rng), unit(rng) - 0.3f, unit(rng));
      directions.push_back(glm::length(d) > 0.01f ? d : glm::vec3(0.0f, -1.0f, 0.0f));
    }
  }
};

void BM_RegisterVoxels(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    for (int i = 0; i < kSide * kSide * kDepth; ++i) {
      GameObject& voxel = scene.CreateObject("voxel");
      voxel.transform.position = glm::vec3(i % kSide, i / (kSide * kSide), (i / kSide) % kSide) + glm::vec3(0.5f);
      voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
    }
    benchmark::DoNotOptimize(world.GridColliderCount());
    state.PauseTiming();  // tearing the scene down is not registration
    scene.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide * kDepth);
}
BENCHMARK(BM_RegisterVoxels)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  Rays rays(1);
  float length = static_cast<float>(state.range(0));
  size_t i = 0;
  int64_t hits = 0;
  int64_t cells = 0;
  for (auto _ : state) {
    auto hit = world.Raycast(rays.origins[i], rays.directions[i], length);
    hits += hit.has_value();
    cells += world.LastQueryStats().cellsVisited;
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(3)->Arg(50);

// Horizontal rays just above the surface that hit nothing: the whole length is walked.
void BM_RaycastMissAlongSurface(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  float length = static_cast<float>(state.range(0));
  float z = 2.5f;
  for (auto _ : state) {
    auto hit = world.Raycast({2.5f, kDepth + 0.5f, z}, {1.0f, 0.0f, 0.37f}, length);
    benchmark::DoNotOptimize(hit);
    z = z > 40.0f ? 2.5f : z + 1.0f;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cells"] = world.LastQueryStats().cellsVisited;
}
BENCHMARK(BM_RaycastMissAlongSurface)->Arg(50);

void BM_RaycastAll(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  Rays rays(2);
  size_t i = 0;
  for (auto _ : state) {
    auto hits = world.RaycastAll(rays.origins[i], rays.directions[i], static_cast<float>(state.range(0)));
    benchmark::DoNotOptimize(hits.data());
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(50);

void BM_SphereCast(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  Rays rays(3);
  size_t i = 0;
  for (auto _ : state) {
    auto hit = world.SphereCast(rays.origins[i], 0.3f, rays.directions[i], static_cast<float>(state.range(0)));
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCast)->Arg(3)->Arg(50);

// Radius 10 around points at the surface: about 2,000 cells and 1,600 boxes looked at.
void BM_OverlapSphere(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  Rays rays(4);
  float radius = static_cast<float>(state.range(0));
  size_t i = 0;
  size_t found = 0;
  for (auto _ : state) {
    auto colliders = world.OverlapSphere(rays.origins[i], radius);
    found += colliders.size();
    benchmark::DoNotOptimize(colliders.data());
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(1)->Arg(10);

// The game's "is this cell free" check.
void BM_CheckBoxCell(benchmark::State& state) {
  PhysicsWorld& world = *SharedField().world;
  int x = 0;
  for (auto _ : state) {
    bool occupied = world.CheckBox({x + 0.5f, kDepth - 0.5f + (x & 1), 40.5f}, glm::vec3(0.5f));
    benchmark::DoNotOptimize(occupied);
    x = (x + 1) % kSide;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckBoxCell);

}  // namespace
}  // namespace vox
