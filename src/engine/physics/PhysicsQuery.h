#pragma once
// Values shared by the queries of PhysicsWorld.
#include <cstdint>

#include <glm/vec3.hpp>

namespace vox {

class Collider;

// A layer mask has bit n set to select layer n.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The bit of a layer in a mask; 0 for a layer outside 0..31, which no mask selects.
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Whether an overlap query reports trigger colliders. Casts never do.
enum class Triggers : uint8_t { Include, Ignore };

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // contact point on the collider's surface
  glm::vec3 normal{0.0f};  // unit surface normal there, facing back along the cast
  float distance = 0.0f;   // along the cast from its origin (for a sphere cast: of its centre)
};

// Work done by the last query of a world, for tests and profiling.
struct QueryStats {
  uint32_t cellsVisited = 0;  // grid cells looked at (overlaps: only in bricks that hold anything)
  uint32_t shapesTested = 0;  // exact tests run (the layer and trigger filters come after)
  bool scannedAll = false;    // the query was wide enough that scanning every static was cheaper
};

}  // namespace vox
