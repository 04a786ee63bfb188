// Query costs over a field of 50,000 static unit boxes: a 100 x 100 terrain five voxels deep
// (y = 0..4) with 20 posts six voxels tall standing on it (120 boxes more), and nine moving
// shapes about (a player-sized capsule, eight item-sized spheres), as a server holds them.
// Arguments: cast length; 1 = the moving shapes are active, 0 = static boxes only.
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

// Times filling a physics world with voxels, then ray, sphere and box queries against a filled
// one. The query benchmarks share one Field through SharedField, which builds it on the first call
// and sets its movers on or off for each run, so a result depends on the run's arguments and not
// on which benchmark ran before. Most of them take their origins from a fixed-seed Rays table made
// before the timed loop; the surface-miss and cell-check benchmarks step through positions of
// their own. BM_RegisterVoxels leaves the shared Field alone, because building is what it
// measures, and makes a new Scene in each iteration.
constexpr int kSide = 100;
constexpr int kDepth = 5;

struct Field {
  Scene scene;
  PhysicsWorld* world = nullptr;
  std::vector<Collider*> movers;

  Field() {
    world = &PhysicsWorld::Of(scene);
    auto voxel = [&](int x, int y, int z) {
      GameObject& object = scene.CreateObject("voxel");
      // The half-unit shift makes voxel (x, y, z) fill the cell from that corner to the next whole
      // numbers. The terrain's top face is therefore at y = kDepth = 5, and the posts reach from 5
      // to 11.
      object.transform.position = glm::vec3(x, y, z) + glm::vec3(0.5f);
      object.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
    };
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kDepth; ++y) {
        for (int z = 0; z < kSide; ++z) voxel(x, y, z);
      }
    }
    // The fixed seed puts the posts on the same columns in each run, so timings can be compared
    // between runs.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> across(0, kSide - 1);
    for (int post = 0; post < 20; ++post) {
      int x = across(rng);
      int z = across(rng);
      for (int y = kDepth; y < kDepth + 6; ++y) voxel(x, y, z);
    }
    GameObject& player = scene.CreateObject("player");
    player.transform.position = {50.0f, kDepth + 0.9f, 50.0f};
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    movers.push_back(&capsule);
    for (int i = 0; i < 8; ++i) {
      GameObject& drop = scene.CreateObject("drop");
      drop.transform.position = {10.0f + 10.0f * i, kDepth + 0.25f, 30.0f};
      auto& sphere = drop.AddComponent<SphereCollider>();
      sphere.radius = 0.25f;
      movers.push_back(&sphere);
    }
  }

  void SetMovers(bool active) {
    for (Collider* mover : movers) mover->SetEnabled(active);
  }
};

// The static local is built once, outside the timed loops, though the library may call a benchmark
// function several times while it settles the iteration count. The movers are set on each call
// because the previous run may have left them the other way. range(1) is read here, so a benchmark
// that calls this must be registered with two arguments.
Field& SharedField(const benchmark::State& state) {
  static Field field;
  field.SetMovers(state.range(1) != 0);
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
      // Lowering y by 0.3 gives it the range -1.3 to 0.7, so about 65% of the rays point down. The
      // vector is not normalised here.
      glm::vec3 d(unit(rng), unit(rng) - 0.3f, unit(rng));
      // A vector of almost no length has no usable direction, so straight down takes its place.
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
      // x runs fastest, then z, then y: i = 12345 gives x = 45, y = 1, z = 23. The terrain is thus
      // registered layer by layer, unlike in Field, where z runs fastest.
      voxel.transform.position = glm::vec3(i % kSide, i / (kSide * kSide), (i / kSide) % kSide) + glm::vec3(0.5f);
      voxel.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
    }
    benchmark::DoNotOptimize(world.GridColliderCount());
    state.PauseTiming();  // tearing the scene down is not registration
    // Cleared by hand while the clock is stopped: the Scene's destructor runs at the end of the
    // loop body, after ResumeTiming, and would otherwise do this work on the clock.
    scene.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide * kDepth);
}
BENCHMARK(BM_RegisterVoxels)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  Rays rays(1);
  float length = static_cast<float>(state.range(0));
  size_t i = 0;
  int64_t hits = 0;
  int64_t cells = 0;
  for (auto _ : state) {
    auto hit = world.Raycast(rays.origins[i], rays.directions[i], length);
    hits += hit.has_value();
    // Read straight after the cast, before the next one, and summed so that the counter is a mean
    // per ray.
    cells += world.LastQueryStats().cellsVisited;
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Args({3, 0})->Args({50, 0})->Args({3, 1})->Args({50, 1});

// Rays level with the top of the posts, over the terrain: the whole length is walked, nearly
// always without a hit.
void BM_RaycastMissAlongSurface(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  float length = static_cast<float>(state.range(0));
  float z = 2.5f;
  int64_t cells = 0;
  for (auto _ : state) {
    // y = 10.5 is the middle of the posts' top voxels, so only a post can stop the ray. z starts
    // between 2.5 and 40.5, so a cast of 50 ends no further than x = 52.5, z = 59, still over the
    // terrain.
    auto hit = world.Raycast({2.5f, kDepth + 5.5f, z}, {1.0f, 0.0f, 0.37f}, length);
    cells += world.LastQueryStats().cellsVisited;
    benchmark::DoNotOptimize(hit);
    z = z > 40.0f ? 2.5f : z + 1.0f;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastMissAlongSurface)->Args({50, 0})->Args({50, 1});

void BM_RaycastAll(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  Rays rays(2);
  size_t i = 0;
  for (auto _ : state) {
    auto hits = world.RaycastAll(rays.origins[i], rays.directions[i], static_cast<float>(state.range(0)));
    benchmark::DoNotOptimize(hits.data());
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Args({50, 1});

void BM_SphereCast(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  Rays rays(3);
  size_t i = 0;
  for (auto _ : state) {
    auto hit = world.SphereCast(rays.origins[i], 0.3f, rays.directions[i], static_cast<float>(state.range(0)));
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % rays.origins.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCast)->Args({3, 1})->Args({50, 1});

// Radius 10 around points at eye height: about 2,000 cells and 1,600 boxes looked at.
void BM_OverlapSphere(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  Rays rays(4);
  // The first argument is a radius here. From y = 6.6 a radius of 1 reaches down to 5.6 and misses
  // the terrain, leaving posts and movers to find; a radius of 10 reaches below the lowest layer.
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
BENCHMARK(BM_OverlapSphere)->Args({1, 1})->Args({10, 1});

// The game's "is this cell free" check.
void BM_CheckBoxCell(benchmark::State& state) {
  PhysicsWorld& world = *SharedField(state).world;
  int x = 0;
  for (auto _ : state) {
    // Even x tests the top terrain voxel (centre y = 4.5) and odd x the cell above it (5.5), which
    // is empty unless a post stands there, so filled and open cells take turns.
    bool occupied = world.CheckBox({x + 0.5f, kDepth - 0.5f + (x & 1), 40.5f}, glm::vec3(0.5f));
    benchmark::DoNotOptimize(occupied);
    x = (x + 1) % kSide;
  }
  state.SetItemsProcessed(state.iterations());
}
// The first argument is not read; it is there so that the movers flag lands in range(1), where
// SharedField looks for it.
BENCHMARK(BM_CheckBoxCell)->Args({0, 1});

}  // namespace
}  // namespace vox
