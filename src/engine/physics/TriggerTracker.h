#pragma once
// Trigger enter and exit notifications, once per fixed step.
//
// Only moving triggers are tracked: each active trigger collider that is not static asks the world
// what its shape overlaps (on the layers it hears of, PhysicsWorld::SetTriggerContact; triggers
// included; not the colliders of its own object) and the answer is compared with the step before. A pair that appears sends OnTriggerEnter, one that
// ends OnTriggerExit, to every ContactListener component on both objects (each hears of the other
// collider), whether or not the component is enabled, like GameObject::SendMessage. Static
// triggers (water voxels, thousands of them) cost nothing: they are found by a moving collider's
// query only when that collider is itself a trigger. Two moving triggers that overlap are one pair
// and are told once.
//
// Pairs are unordered and keyed by collider ids. A collider that leaves the world (disabled,
// its object deactivated or destroyed) leaves all its pairs at once, quietly: nobody gets an Exit
// for it, as the side that is going may already be half torn down and the other would be handed a
// collider about to be freed; whoever disabled or destroyed it knows. A listener may disable or
// destroy colliders while it is told: the notifications still due for those are dropped.
//
// Cost: the grid part of each trigger's query walks the cells its shape covers; the moving list
// (which holds every rigid body's collider, so it may be long) is read once per step, its shapes
// sorted along x, and each trigger tests only the shapes in its own x span. What each trigger finds
// is kept per trigger (sorted by the other's id, the triggers in id order), so a step sorts only
// each trigger's own finds and compares them with the step before's in one walk: a crowd's
// thousands of pairs cost no sort or search of them all.
//
// Events of a step: every exit, then every enter, each in order of the pair's ids; within an event
// the object of the lower id is told first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsStepper.h"
#include "engine/physics/WorldShape.h"

namespace vox {

class Collider;
class GameObject;

class TriggerTracker : public PhysicsStepper {
 public:
  // The collider leaves the world: drop its pairs.
  void Forget(const Collider& collider);
  void Clear();

  size_t OverlapCount() const;
  // Triggers that ran a query in the last step.
  size_t TrackedCount() const { return trackedLastStep_; }

  void PhysicsStep(PhysicsWorld& world, double dt) override;

 private:
  // An overlap as told: the lower id first.
  struct Pair {
    uint64_t lowId;
    uint64_t highId;
    Collider* low;
    Collider* high;
  };
  // An overlap as found: by which trigger's query. Held sorted by (finderId, otherId).
  struct Record {
    uint64_t finderId;
    uint64_t otherId;
    Collider* finder;
    Collider* other;
  };
  struct Mover {
    float minX;
    Aabb bounds;
    WorldShape shape;
    Collider* collider;
    const GameObject* object;  // the collider's
  };
  struct Event {
    Pair pair;
    bool enter;
  };

  static bool PairBefore(const Pair& a, const Pair& b);
  static bool SamePair(const Pair& a, const Pair& b);
  static bool RecordBefore(const Record& a, const Record& b);
  static bool Holds(const std::vector<Record>& records, uint64_t finderId, uint64_t otherId);
  static Pair PairOf(const Record& record);
  void Deliver(const Event& event);
  bool Gone(uint64_t id) const;

  std::vector<Record> held_;   // the last step's, sorted
  std::vector<Record> found_;  // this step's, sorted
  std::vector<Collider*> triggers_;
  std::vector<Collider*> overlaps_;
  std::vector<Mover> movers_;  // the moving list of this step, by bounds.min.x
  std::vector<Event> events_;
  std::vector<Event> enters_;
  std::vector<uint64_t> gone_;  // colliders that left during delivery
  bool delivering_ = false;
  size_t trackedLastStep_ = 0;
};

}  // namespace vox
