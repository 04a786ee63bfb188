#pragma once
// Base of the colliders: a shape on a scene object that the PhysicsWorld of its scene finds.
//
// A collider takes part in queries while it is active (component enabled and object active in its
// hierarchy): it registers with PhysicsWorld::Of(scene) in OnEnable and leaves in OnDisable, which
// also runs when its object is destroyed. Its shape follows the object's transform.position; the
// rotation is ignored, every shape being axis-aligned (boxes) or upright (capsules). Its layer is
// the object's layer; a layer outside 0..31 matches no mask.
//
// Static colliders (SetStatic(true): the voxels) live in the world's hash grid, which keeps their
// shape as it was at registration next to the grid cells, so the geometry of a query over
// thousands of voxels never reads the colliders. A static collider that moves or changes size
// keeps colliding where it was registered until UpdateStatic() is called. Every other collider is
// in the world's short list of moving shapes and is tested where it is now by every query. Layer
// and trigger flag are read as they are at query time, for every collider.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/WorldShape.h"

namespace vox {

class PhysicsWorld;

class Collider : public Component {
 private:
  // Where the world keeps the collider while it is registered. First, so that it takes the byte
  // after the component's own fields.
  enum class Place : uint8_t {
    None,     // not registered
    List,     // in the moving list at slot_
    Entry,    // in the grid with a full entry at slot_
    CellBox,  // in the grid as a box that is exactly one cell; slot_ is where that cell sits
  };
  Place place_ = Place::None;

 public:
  ~Collider() override;

  // Offset of the shape's centre from the object's position.
  glm::vec3 center{0.0f};
  // Found by overlap queries (unless they ask otherwise), never by casts.
  bool isTrigger = false;

  int Layer() const;
  bool IsStatic() const { return static_; }
  // Moves the collider between the grid and the moving list when it is registered.
  void SetStatic(bool isStatic);
  // Re-registers a static collider with its current shape; call after moving or resizing it.
  // Nothing for a moving collider or one that is not registered.
  void UpdateStatic();

  // The world it is registered with (its scene's); nullptr while inactive.
  PhysicsWorld* World() const;
  // Creation order in this process: breaks ties between equal hit distances the same way each run
  // and keys the trigger pairs. 48 bits: at a million colliders a second they last nine years.
  uint64_t Id() const { return uint64_t{idHigh_} << 32 | idLow_; }

  // The shape in world space at the object's current position.
  virtual WorldShape Shape() const = 0;
  // World-space bounding box of Shape().
  Aabb Bounds() const { return Shape().Bounds(); }
  // Whether a query with this layer mask and trigger rule reports the collider, as it is now.
  bool Selected(uint32_t layerMask, bool includeTriggers) const;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  Collider();
  explicit Collider(bool isStatic);
  // The object's position plus the centre offset.
  glm::vec3 WorldCenter() const;

 private:
  friend class PhysicsWorld;

  void SetId(uint64_t id);

  // Packed into the space after the public fields (center, isTrigger) with 4-byte alignment, so
  // that a voxel's box collider, whose size follows, is 56 bytes. The world is not kept: a
  // registered collider is in its scene's world (PhysicsWorld::Find), and the world lets every
  // collider go before it leaves its scene.
  bool static_ = false;
  uint16_t idHigh_ = 0;
  uint32_t slot_ = 0;  // see Place
  uint32_t idLow_ = 0;
};

}  // namespace vox
