#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/NarrowPhase.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
namespace {

bool PairBefore(uint64_t lowA, uint64_t highA, uint64_t lowB, uint64_t highB) {
  return lowA != lowB ? lowA < lowB : highA < highB;
}

}  // namespace

void TriggerTracker::Forget(const Collider& collider) {
  if (delivering_) gone_.push_back(collider.Id());
  if (pairs_.empty()) return;
  uint64_t id = collider.Id();
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                              [id](const Pair& pair) { return pair.lowId == id || pair.highId == id; }),
               pairs_.end());
}

void TriggerTracker::Clear() {
  pairs_.clear();
  trackedLastStep_ = 0;
}

bool TriggerTracker::Gone(uint64_t id) const { return std::find(gone_.begin(), gone_.end(), id) != gone_.end(); }

void TriggerTracker::PhysicsStep(PhysicsWorld& world, double /*dt*/) {
  // The moving triggers, in creation order so the events come the same way every run.
  triggers_.clear();
  for (Collider* collider : world.list_) {
    if (collider->isTrigger && !collider->IsStatic()) triggers_.push_back(collider);
  }
  std::sort(triggers_.begin(), triggers_.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
  trackedLastStep_ = triggers_.size();

  // The moving list once, sorted along x: with many bodies it is long, and each trigger then
  // looks only at the shapes whose x span can reach its own.
  movers_.clear();
  float widest = 0.0f;
  if (!triggers_.empty()) {
    for (size_t i = 0; i < world.list_.size(); ++i) {
      Collider* collider = world.list_[i];
      WorldShape shape = world.ListShape(i);
      if (!shape.finite || !collider->Selected(kAllLayers, true)) continue;
      Aabb bounds = shape.Bounds();
      movers_.push_back(Mover{bounds.min.x, bounds, shape, collider});
      widest = std::max(widest, bounds.max.x - bounds.min.x);
    }
    std::sort(movers_.begin(), movers_.end(), [](const Mover& a, const Mover& b) { return a.minX < b.minX; });
  }

  found_.clear();
  auto record = [&](Collider* trigger, Collider* other) {
    if (trigger->Id() < other->Id()) {
      found_.push_back(Pair{trigger->Id(), other->Id(), trigger, other});
    } else {
      found_.push_back(Pair{other->Id(), trigger->Id(), other, trigger});
    }
  };
  for (Collider* trigger : triggers_) {
    WorldShape own = trigger->Shape();
    if (!own.finite) continue;
    overlaps_.clear();
    world.CollectOverlaps(*trigger, own, kAllLayers, true, true, true, overlaps_);
    for (Collider* other : overlaps_) record(trigger, other);

    Aabb bounds = own.Bounds();
    const GameObject* self = &trigger->Object();
    auto from = std::lower_bound(movers_.begin(), movers_.end(), bounds.min.x - widest,
                                 [](const Mover& mover, float x) { return mover.minX < x; });
    for (auto it = from; it != movers_.end() && it->minX <= bounds.max.x; ++it) {
      if (it->collider == trigger || &it->collider->Object() == self) continue;
      if (it->bounds.max.x < bounds.min.x || it->bounds.min.y > bounds.max.y || it->bounds.max.y < bounds.min.y ||
          it->bounds.min.z > bounds.max.z || it->bounds.max.z < bounds.min.z) {
        continue;
      }
      if (ShapesOverlap(own, it->shape)) record(trigger, it->collider);
    }
  }
  auto before = [](const Pair& a, const Pair& b) { return PairBefore(a.lowId, a.highId, b.lowId, b.highId); };
  std::sort(found_.begin(), found_.end(), before);
  // Two moving triggers find each other: one pair.
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Pair& a, const Pair& b) { return a.lowId == b.lowId && a.highId == b.highId; }),
               found_.end());

  // One walk over both sorted lists: held before and not found now is an exit, the other way an
  // enter.
  events_.clear();
  enters_.clear();
  for (size_t held = 0, now = 0; held < pairs_.size() || now < found_.size();) {
    if (now == found_.size() || (held < pairs_.size() && before(pairs_[held], found_[now]))) {
      events_.push_back(Event{pairs_[held++], false});
    } else if (held == pairs_.size() || before(found_[now], pairs_[held])) {
      enters_.push_back(Event{found_[now++], true});
    } else {
      ++held;
      ++now;
    }
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  // The new set is in force before anyone is told, so a listener that disables a collider takes
  // it out of the right set.
  pairs_.swap(found_);
  if (events_.empty()) return;
  delivering_ = true;
  gone_.clear();
  for (const Event& event : events_) Deliver(event);
  delivering_ = false;
  gone_.clear();
}

void TriggerTracker::Deliver(const Event& event) {
  // Ids are checked before a collider is touched: one that left during delivery is not read again.
  auto tell = [&](uint64_t receiverId, Collider* receiver, uint64_t otherId, Collider* other) {
    if (Gone(receiverId) || Gone(otherId)) return;
    GameObject& object = receiver->Object();
    if (object.IsDestroyed()) return;
    // A listener may add components: tell the ones there now.
    std::vector<ContactListener*> listeners;
    for (const auto& component : object.Components()) {
      if (auto* listener = dynamic_cast<ContactListener*>(component)) listeners.push_back(listener);
    }
    for (ContactListener* listener : listeners) {
      if (Gone(receiverId) || Gone(otherId) || object.IsDestroyed()) return;
      if (event.enter) {
        listener->OnTriggerEnter(*other);
      } else {
        listener->OnTriggerExit(*other);
      }
    }
  };
  const Pair& pair = event.pair;
  tell(pair.lowId, pair.low, pair.highId, pair.high);
  tell(pair.highId, pair.high, pair.lowId, pair.low);
}

}  // namespace vox
