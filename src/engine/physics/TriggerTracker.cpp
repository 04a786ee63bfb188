#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/NarrowPhase.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
bool TriggerTracker::PairBefore(const Pair& a, const Pair& b) {
  return a.lowId != b.lowId ? a.lowId < b.lowId : a.highId < b.highId;
}
bool TriggerTracker::SamePair(const Pair& a, const Pair& b) { return a.lowId == b.lowId && a.highId == b.highId; }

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
      movers_.push_back(Mover{bounds.min.x, bounds, shape, collider, &collider->Object()});
      widest = std::max(widest, bounds.max.x - bounds.min.x);
    }
    std::sort(movers_.begin(), movers_.end(), [](const Mover& a, const Mover& b) { return a.minX < b.minX; });
  }

  // Each pair found is looked up among those held: a held one is marked as still there, a new one
  // is an enter. The held list stays sorted, so only the enters of this step are sorted.
  ++step_;
  enters_.clear();
  auto record = [&](Collider* trigger, Collider* other) {
    Pair pair = trigger->Id() < other->Id() ? Pair{trigger->Id(), other->Id(), trigger, other, step_}
                                            : Pair{other->Id(), trigger->Id(), other, trigger, step_};
    auto held = std::lower_bound(pairs_.begin(), pairs_.end(), pair, PairBefore);
    if (held != pairs_.end() && SamePair(*held, pair)) {
      held->seenStep = step_;
    } else {
      enters_.push_back(Event{pair, true});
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
    // The bounds first: they are in the entry, while the object is behind the collider.
    for (auto it = from; it != movers_.end() && it->minX <= bounds.max.x; ++it) {
      if (it->bounds.max.x < bounds.min.x || it->bounds.min.y > bounds.max.y || it->bounds.max.y < bounds.min.y ||
          it->bounds.min.z > bounds.max.z || it->bounds.max.z < bounds.min.z) {
        continue;
      }
      if (it->object == self) continue;  // the trigger itself too
      if (ShapesOverlap(own, it->shape)) record(trigger, it->collider);
    }
  }
  auto eventBefore = [](const Event& a, const Event& b) { return PairBefore(a.pair, b.pair); };
  std::sort(enters_.begin(), enters_.end(), eventBefore);
  // Two moving triggers that meet both find the pair: one enter.
  enters_.erase(std::unique(enters_.begin(), enters_.end(),
                            [](const Event& a, const Event& b) { return SamePair(a.pair, b.pair); }),
                enters_.end());

  // A held pair not seen in this step is an exit; the rest stay, in order, and the enters are
  // merged in.
  events_.clear();
  size_t kept = 0;
  for (const Pair& pair : pairs_) {
    if (pair.seenStep == step_) {
      pairs_[kept++] = pair;
    } else {
      events_.push_back(Event{pair, false});
    }
  }
  pairs_.resize(kept);
  if (!enters_.empty()) {
    merged_.clear();
    size_t next = 0;
    for (const Pair& pair : pairs_) {
      for (; next < enters_.size() && PairBefore(enters_[next].pair, pair); ++next) merged_.push_back(enters_[next].pair);
      merged_.push_back(pair);
    }
    for (; next < enters_.size(); ++next) merged_.push_back(enters_[next].pair);
    pairs_.swap(merged_);
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  // The new set is in force before anyone is told, so a listener that disables a collider takes
  // it out of the right set.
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
