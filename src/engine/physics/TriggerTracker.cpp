#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <cstddef>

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
bool TriggerTracker::RecordBefore(const Record& a, const Record& b) {
  return a.finderId != b.finderId ? a.finderId < b.finderId : a.otherId < b.otherId;
}
bool TriggerTracker::Holds(const std::vector<Record>& records, uint64_t finderId, uint64_t otherId) {
  Record key{finderId, otherId, nullptr, nullptr};
  auto it = std::lower_bound(records.begin(), records.end(), key, RecordBefore);
  return it != records.end() && it->finderId == finderId && it->otherId == otherId;
}
TriggerTracker::Pair TriggerTracker::PairOf(const Record& record) {
  return record.finderId < record.otherId ? Pair{record.finderId, record.otherId, record.finder, record.other}
                                          : Pair{record.otherId, record.finderId, record.other, record.finder};
}

void TriggerTracker::Forget(const Collider& collider) {
  if (delivering_) gone_.push_back(collider.Id());
  if (held_.empty()) return;
  uint64_t id = collider.Id();
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [id](const Record& record) { return record.finderId == id || record.otherId == id; }),
              held_.end());
}

void TriggerTracker::Clear() {
  held_.clear();
  trackedLastStep_ = 0;
}

size_t TriggerTracker::OverlapCount() const {
  // A pair two moving triggers both found is held twice: counted from its lower finder.
  return static_cast<size_t>(std::count_if(held_.begin(), held_.end(), [&](const Record& record) {
    return record.finderId < record.otherId || !Holds(held_, record.otherId, record.finderId);
  }));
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

  // Each trigger's finds, sorted by the other's id, follow the last trigger's: as the triggers go
  // in id order, the step's records come out sorted without sorting them all, and one walk over
  // them and the step before's gives what began and what ended.
  found_.clear();
  for (Collider* trigger : triggers_) {
    WorldShape own = trigger->Shape();
    if (!own.finite) continue;
    const size_t first = found_.size();
    auto record = [&](Collider* other) { found_.push_back(Record{trigger->Id(), other->Id(), trigger, other}); };
    // The layers it hears of: the grid (thousands of voxels) is walked only when it holds one.
    const uint32_t hears = world.TriggerContactLayers(trigger->Layer());
    overlaps_.clear();
    if ((hears & world.staticLayers_) != 0) world.CollectOverlaps(*trigger, own, hears, true, true, true, overlaps_);
    for (Collider* other : overlaps_) record(other);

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
      if (ShapesOverlap(own, it->shape) && it->collider->Selected(hears, true)) record(it->collider);
    }
    auto begin = found_.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, found_.end(), RecordBefore);
    found_.erase(std::unique(begin, found_.end(),
                             [](const Record& a, const Record& b) { return a.otherId == b.otherId; }),
                 found_.end());
  }

  // A pair is there while either of its records is (two moving triggers each find it): a record
  // that ended is an exit unless its twin is found now, a new one an enter unless its twin was
  // held. Twins that begin or end together are one event.
  events_.clear();
  enters_.clear();
  for (size_t held = 0, now = 0; held < held_.size() || now < found_.size();) {
    if (now == found_.size() || (held < held_.size() && RecordBefore(held_[held], found_[now]))) {
      const Record& ended = held_[held++];
      if (!Holds(found_, ended.otherId, ended.finderId)) events_.push_back(Event{PairOf(ended), false});
    } else if (held == held_.size() || RecordBefore(found_[now], held_[held])) {
      const Record& began = found_[now++];
      if (!Holds(held_, began.otherId, began.finderId)) enters_.push_back(Event{PairOf(began), true});
    } else {
      ++held;
      ++now;
    }
  }
  auto eventBefore = [](const Event& a, const Event& b) { return PairBefore(a.pair, b.pair); };
  auto sameEvent = [](const Event& a, const Event& b) { return SamePair(a.pair, b.pair); };
  std::sort(events_.begin(), events_.end(), eventBefore);
  events_.erase(std::unique(events_.begin(), events_.end(), sameEvent), events_.end());
  std::sort(enters_.begin(), enters_.end(), eventBefore);
  enters_.erase(std::unique(enters_.begin(), enters_.end(), sameEvent), enters_.end());
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  // The new set is in force before anyone is told, so a listener that disables a collider takes
  // it out of the right set.
  held_.swap(found_);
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
