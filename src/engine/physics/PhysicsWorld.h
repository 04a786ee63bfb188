#pragma once
// The colliders of one scene and the queries over them.
//
// One world per Scene, found with PhysicsWorld::Of(scene). It is a component on an object of that
// scene (named "PhysicsWorld", made on first use), so it lives and dies with the scene's objects and
// needs nothing from the core; a small table from scene to world makes the lookup constant time.
// Its own active flag does not matter to the queries (only its FixedUpdate, which runs the
// steppers, needs it active). A destroyed world serves until the end of the frame like any object;
// then it lets its colliders go, and the next world of that scene (made by the next Of) takes in
// every active collider when it is made.
//
// Broadphase:
//   - Static colliders (the voxels) sit in a hash grid of unit cells (CellGrid), listed in every
//     cell their box covers: a unit box that fills a cell is in exactly one (SetCellShift says
//     where the cells sit). Their shapes as registered are kept in a dense array of entries the
//     cells point to, except for a box that is exactly the one cell it is listed in (a voxel, a
//     "cell box"): its shape is that cell, so its listing names only the collider. A query reads
//     a collider itself (for its layer and trigger flag) only once its shape passed the exact
//     test. A static collider whose box covers more than 64 cells, or lies beyond 2^24 from the
//     origin, goes to the moving list instead, so one huge plate never fills millions of cells.
//   - Everything else is in a plain list, tested by every query after a bounding-box check: meant
//     for the few moving shapes.
//   - Ray and sphere casts walk the cells the ray crosses (CellWalk), a sphere cast also the cells
//     within its radius around them, and stop at the first cell that ends beyond the nearest hit;
//     they are clipped to the box of grid cells that hold anything, so an endless ray costs what
//     crossing the world costs. Overlaps go through the cells their box covers, brick by brick. A
//     query wide enough that this would cost more than testing every static entry tests every one
//     instead.
//
// Queries follow the contact rule of NarrowPhase.h: only reaching a shape's interior counts.
// Casts ignore triggers; overlaps include them unless asked not to. Any non-finite input (NaN or
// infinite position, direction, radius, extent; NaN distance), a zero direction or a negative
// radius or distance finds nothing. An infinite maxDistance is fine.
//
// Simulation: the world runs two steppers of its own before any added later, the rigid bodies
// (RigidBodyStepper) and then the trigger notifications (TriggerTracker), so triggers see where the
// bodies ended up. Both cost nothing while there are no bodies and no moving triggers.
//
// Main-loop thread only, like the rest of the scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/PagedVector.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsStepper.h"
#include "engine/physics/RigidBodyStepper.h"
#include "engine/physics/TriggerTracker.h"

namespace vox {

class GameObject;
class RigidBody;
class Scene;

class PhysicsWorld : public Component {
 public:
  ~PhysicsWorld() override;

  // The scene's world, made on first use.
  static PhysicsWorld& Of(Scene& scene);
  // The scene's world, nullptr when it has none.
  static PhysicsWorld* Find(const Scene& scene);

  // Colliders that reach inside the sphere, in no particular order.
  std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                       Triggers triggers = Triggers::Include) const;
  // OverlapSphere among the colliders that are not static only: the static grid (the world's
  // thousands of voxels) is not walked, for a query that can only want moving things.
  std::vector<Collider*> OverlapSphereMoving(glm::vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                             Triggers triggers = Triggers::Include) const;
  // Colliders that reach inside the axis-aligned box centre +- halfExtents (a negative half extent
  // counts as its magnitude), in no particular order.
  std::vector<Collider*> OverlapBox(glm::vec3 centre, glm::vec3 halfExtents, uint32_t layerMask = kAllLayers,
                                    Triggers triggers = Triggers::Include) const;
  // Whether OverlapBox would find anything; stops at the first.
  bool CheckBox(glm::vec3 centre, glm::vec3 halfExtents, uint32_t layerMask = kAllLayers,
                Triggers triggers = Triggers::Include) const;
  // Colliders whose shapes share inside points with the collider's shape where it is now, in no
  // particular order; never the collider itself.
  std::vector<Collider*> OverlapCollider(const Collider& collider, uint32_t layerMask = kAllLayers,
                                         Triggers triggers = Triggers::Include) const;
  // There are no 2D colliders: always empty.
  std::vector<Collider*> OverlapCircle2D(glm::vec2 point, float radius, uint32_t layerMask = kAllLayers) const;

  // The nearest collider the ray enters within maxDistance. `direction` need not be unit length.
  // Equal distances go to the collider made first.
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers) const;
  // Every collider the ray enters within maxDistance, nearest first.
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers) const;
  // The nearest collider a sphere of `radius` moved from `origin` touches within maxDistance;
  // colliders it overlaps at the start are not reported. Radius 0 is a ray cast.
  std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                       uint32_t layerMask = kAllLayers) const;

  // Appends to `out` the shapes of the static colliders that are not triggers, are on a layer of
  // layerMask and not on `exclude`, and whose bounds may meet the box [min, max]: what a body moving
  // through that box can run into. The shapes as registered (see Collider::UpdateStatic).
  void StaticShapesNear(const glm::dvec3& min, const glm::dvec3& max, uint32_t layerMask, const GameObject* exclude,
                        std::vector<WorldShape>& out) const;

  // A collider with the shape a query tests for it (a static one's as registered).
  struct ColliderShape {
    Collider* collider = nullptr;
    WorldShape shape;
  };
  // Appends to `out` every collider, static or moving, that is not a trigger, is on a layer of
  // layerMask and not on `exclude`, and whose bounds may meet the box [min, max], with its shape:
  // what a shape moving through that box can run into. Costs the grid cells of the box plus the
  // moving list, like an overlap query.
  void SolidsNear(const glm::dvec3& min, const glm::dvec3& max, uint32_t layerMask, const GameObject* exclude,
                  std::vector<ColliderShape>& out) const;

  // Where the grid's cells sit on each axis: cell i is [i - shift, i + 1 - shift). 0 (the default)
  // suits boxes that fill whole-number cells; 0.5 suits unit boxes centred on whole coordinates
  // (the game's voxels), which are then listed in one cell each instead of straddling eight. The
  // answers of queries do not depend on it, only their cost. Refused (false, with a warning) for a
  // value outside [0, 1) and once static colliders are registered.
  bool SetCellShift(double shift);
  double CellShift() const { return cellShift_; }

  // Which layers' colliders a trigger hears of, by the trigger's layer: a pair of colliders on
  // layers a and b is tracked while SetTriggerContact(a, b) allows it (the rule is symmetric). Every
  // layer hears of every layer until told otherwise. Queries take their own layer masks and are not
  // affected. A trigger that hears of no layer in the static grid does not walk the grid at all:
  // the grid's layers are those its colliders had when registered, so a static collider moved to
  // another layer should be re-registered (Collider::UpdateStatic), as for a new shape. A layer
  // outside 0..31 is refused (false).
  bool SetTriggerContact(int layerA, int layerB, bool contact);
  // The layers a trigger on this layer hears of; every layer for one outside 0..31.
  uint32_t TriggerContactLayers(int layer) const;

  // Acceleration of every rigid body that uses gravity, in units per second squared.
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  // Steppers run once per fixed step from FixedUpdate, in the order added. A stepper is added once
  // however often it is passed; removing one that is not there does nothing.
  void AddStepper(PhysicsStepper& stepper);
  void RemoveStepper(PhysicsStepper& stepper);

  const QueryStats& LastQueryStats() const { return stats_; }
  size_t GridColliderCount() const { return staticCount_; }
  // Of those, the boxes that are exactly one cell and so keep no entry (the voxels).
  size_t CellBoxCount() const { return cellBoxes_.size() - freeCellBoxes_.size(); }
  size_t ListColliderCount() const { return list_.size(); }
  size_t RigidBodyCount() const { return bodies_.BodyCount(); }
  size_t RestingBodyCount() const { return bodies_.RestingCount(); }
  // Overlapping pairs the trigger tracking holds, and the triggers it looked at in the last step.
  size_t TriggerOverlapCount() const { return triggerTracker_.OverlapCount(); }
  size_t TrackedTriggerCount() const { return triggerTracker_.TrackedCount(); }

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class RigidBodyStepper;
  friend class TriggerTracker;

  // Inclusive range of cells.
  struct CellBox {
    Cell min;
    Cell max;
  };
  // A static collider in the grid, as registered.
  struct StaticEntry {
    WorldShape shape;
    // The last query that tested it: once per query however many cells. 32 bits, in the space
    // after the shape, keep an entry at 48 bytes (NextStamp handles the wrap).
    mutable uint32_t stamp = 0;
    Collider* collider = nullptr;  // nullptr: a free entry
  };
  // Grid values: an index into statics_, or kCellBox | an index into cellBoxes_. Either index is
  // below kCellBox.
  static constexpr uint32_t kCellBox = 1u << 30;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  // Lets go of every collider and of the scene's table entry; the world serves no more.
  void Retire();

  // Calls visit(collider, shape) once for every registered collider that may reach into the box
  // [min, max], until visit returns false.
  // Appends to `out` the colliders on layerMask whose shapes share inside points with `own`, the
  // shape of `self`: never `self`, nor any collider of self's object when skipOwnObject. Only the
  // grid's when gridOnly (the trigger tracking sorts the moving list itself).
  void CollectOverlaps(const Collider& self, const WorldShape& own, uint32_t layerMask, bool includeTriggers,
                       bool skipOwnObject, bool gridOnly, std::vector<Collider*>& out) const;
  // The shape a query tests for the collider at this index of the moving list: a static one's as
  // registered.
  WorldShape ListShape(size_t index) const;
  // A registered static collider's shape as registered.
  WorldShape RegisteredShape(const Collider& collider) const;
  // The shape of a cell box listed in the cell: the box that is exactly the cell. Float
  // arithmetic on exact cells (within 2^24 of the origin) and the shift as a float: the same
  // values every time for the same cell, which is all a cell box needs, as a box is made one only
  // when its shape is this one.
  static WorldShape CellShape(Cell cell, float shift) {
    WorldShape shape;
    shape.a = glm::vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)) - shift;
    shape.b = shape.a + 1.0f;
    return shape;
  }
  WorldShape CellShape(Cell cell) const { return CellShape(cell, static_cast<float>(cellShift_)); }
  // Calls visit(collider, shape) for one listing of the cell (`shift`: the cell shift as a float):
  // a cell box, or a full entry the first time this query meets it. False when visit stopped.
  template <class Visit>
  bool VisitListing(Cell cell, uint32_t value, float shift, Visit& visit) const;
  // ForEachNear's grid part: the static entries in the cells of the box, each once per stamp.
  template <class Visit>
  bool ForEachInGrid(const glm::dvec3& min, const glm::dvec3& max, Visit& visit) const;
  // A visit(collider, shape) -> bool passed on without its type, for the scan of every static: a
  // rare path, kept to one copy of its code.
  struct StaticVisit {
    void* context;
    bool (*call)(void* context, Collider& collider, const WorldShape& shape);
    template <class Visit>
    static StaticVisit Of(Visit& visit) {
      return {&visit, [](void* context, Collider& collider, const WorldShape& shape) {
                return (*static_cast<Visit*>(context))(collider, shape);
              }};
    }
  };
  // Calls visit for every collider in the grid until it returns false; false when it was stopped.
  bool ForEachStatic(StaticVisit visit) const;
  template <class Visit>
  void ForEachNear(const glm::dvec3& min, const glm::dvec3& max, Visit&& visit) const;
  // ForEachNear's other part: the colliders kept in the list (every moving one, and the statics
  // the grid does not hold), or only the moving ones.
  template <class Visit>
  void ForEachListed(const glm::dvec3& min, const glm::dvec3& max, bool movingOnly, Visit&& visit) const;
  // OverlapSphere, or OverlapSphereMoving when movingOnly.
  std::vector<Collider*> SphereQuery(glm::vec3 centre, float radius, uint32_t layerMask, Triggers triggers,
                                     bool movingOnly) const;
  template <class Visit>
  bool VisitCell(Cell cell, Visit& visit) const;
  // A hit with its distance before rounding to float, so ties sort the same way as they compare.
  struct ExactHit {
    double distance;
    RaycastHit hit;
  };
  // The nearest hit, or every hit into `all` (unsorted) when it is given.
  std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                                 uint32_t layerMask, std::vector<ExactHit>* all) const;

  const Scene* scene_ = nullptr;
  bool serving_ = false;  // holds the scene's table entry
  CellGrid cells_;        // cell -> indices into statics_
  double cellShift_ = 0.0;
  // In pages of 1,024 entries (48 KB): tens of thousands of voxels without a doubling vector's slack.
  PagedVector<StaticEntry, 10> statics_;
  std::vector<uint32_t> freeStatics_;
  // The cell boxes: static boxes that are exactly the one cell they are listed in. Only the
  // collider is kept (the cell gives the shape, and its listing is visited once per query, so no
  // stamp); the collider keeps where its cell sits in the grid. Pages of 512 (4 KB): what is
  // used plus at most a page, which a few hundred voxels fill.
  PagedVector<Collider*, 9> cellBoxes_;
  std::vector<uint32_t> freeCellBoxes_;
  size_t staticCount_ = 0;  // in the grid: entries and cell boxes
  // The layers of the grid's colliders as registered, kept until the grid is empty again.
  uint32_t staticLayers_ = 0;
  std::array<uint32_t, 32> triggerContacts_ = AllTriggerContacts();
  static constexpr std::array<uint32_t, 32> AllTriggerContacts() {
    std::array<uint32_t, 32> all{};
    all.fill(kAllLayers);
    return all;
  }
  std::vector<Collider*> list_;  // the moving list
  // Parallel to list_: a static collider's shape as registered (unused for moving ones). Kept
  // here rather than on every collider: the tens of thousands of voxels in the grid have theirs
  // in their grid entry.
  std::vector<WorldShape> listShapes_;
  std::vector<Collider*> listStatics_;  // the static colliders in the moving list
  CellBox content_{};            // covers every cell in use (grown, and reset when the grid empties)
  std::vector<PhysicsStepper*> steppers_;
  RigidBodyStepper bodies_;
  TriggerTracker triggerTracker_;
  // A new stamp for a query.
  void NextStamp() const;
  mutable uint32_t stamp_ = 0;
  mutable QueryStats stats_;
};

}  // namespace vox
