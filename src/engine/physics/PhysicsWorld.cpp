// The colliders of one scene and the queries over them (the contract is in PhysicsWorld.h).
//
// Index:
//   [SECTION] helpers
//   [SECTION] scene table and lifetime
//   [SECTION] registration
//   [SECTION] broadphase
//   [SECTION] overlap queries
//   [SECTION] casts
//   [SECTION] steppers
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CellWalk.h"
#include "engine/physics/NarrowPhase.h"
#include "engine/physics/RigidBody.h"

namespace vox {

// [SECTION] helpers

namespace {

// Static boxes must lie within this many cells of the origin to go in the grid: floats no longer
// hold every integer beyond 2^24, and cell arithmetic stays far from int32 overflow.
constexpr double kGridLimit = 16777216.0;
// A static collider covering more cells than this goes to the moving list.
constexpr double kMaxCellsPerCollider = 64.0;
// Looking up more cells than this (plus twice the static count) costs more than testing them all.
constexpr double kScanAllSlack = 1024.0;
// How far, relative to the distance, a cell walk's crossing time may lie from the distance the
// exact test computes for a face on that crossing: each step adds a rounding, and a walk takes at
// most a few million steps before a query tests every static instead.
constexpr double kWalkSlack = 1e-9;

std::unordered_map<const Scene*, PhysicsWorld*>& Worlds() {
  static std::unordered_map<const Scene*, PhysicsWorld*> worlds;
  return worlds;
}


int32_t& At(Cell& cell, int axis) { return axis == 0 ? cell.x : (axis == 1 ? cell.y : cell.z); }
int32_t At(const Cell& cell, int axis) { return axis == 0 ? cell.x : (axis == 1 ? cell.y : cell.z); }

// The cells whose insides the shape's box meets, [floor(min + shift), ceil(max + shift) - 1] per
// axis with the grid's cell shift (at least one cell for a flat box). False when the shape is not
// finite, too far out or too large.
bool CellsCovered(const WorldShape& shape, double cellShift, Cell& min, Cell& max) {
  if (!shape.finite) return false;
  Aabb bounds = shape.Bounds();
  double cells = 1.0;
  for (int i = 0; i < 3; ++i) {
    double lo = std::floor(static_cast<double>(bounds.min[i]) + cellShift);
    double hi = std::max(lo, std::ceil(static_cast<double>(bounds.max[i]) + cellShift) - 1.0);
    if (lo < -kGridLimit || hi > kGridLimit) return false;
    cells *= hi - lo + 1.0;
    At(min, i) = static_cast<int32_t>(lo);
    At(max, i) = static_cast<int32_t>(hi);
  }
  return cells <= kMaxCellsPerCollider;
}

template <class Fn>
void ForEachCell(const Cell& min, const Cell& max, Fn&& fn) {
  for (int32_t x = min.x; x <= max.x; ++x) {
    for (int32_t y = min.y; y <= max.y; ++y) {
      for (int32_t z = min.z; z <= max.z; ++z) fn(Cell{x, y, z});
    }
  }
}

// Cheap rejection for the moving list: whether the shape's bounds touch the box [min, max].
bool BoundsTouch(const WorldShape& shape, const glm::dvec3& min, const glm::dvec3& max) {
  Aabb bounds = shape.Bounds();
  for (int i = 0; i < 3; ++i) {
    if (static_cast<double>(bounds.max[i]) < min[i] || static_cast<double>(bounds.min[i]) > max[i]) return false;
  }
  return true;
}

// Cheap rejection for the moving list: whether the ray (grown by `radius`) can come near the
// shape's bounds within maxDistance. Generous by a small margin; the exact test decides.
// `inverse` holds 1 / direction per axis (unused where the direction is 0).
bool RayNearBounds(const WorldShape& shape, const glm::dvec3& origin, const glm::dvec3& direction,
                   const glm::dvec3& inverse, double radius, double maxDistance) {
  Aabb bounds = shape.Bounds();
  double grow = radius + 1e-3;
  double t0 = 0.0;
  double t1 = maxDistance;
  for (int i = 0; i < 3; ++i) {
    double lo = static_cast<double>(bounds.min[i]) - grow;
    double hi = static_cast<double>(bounds.max[i]) + grow;
    if (direction[i] == 0.0) {
      if (origin[i] < lo || origin[i] > hi) return false;
      continue;
    }
    double enter = (lo - origin[i]) * inverse[i];
    double exit = (hi - origin[i]) * inverse[i];
    if (enter > exit) std::swap(enter, exit);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, exit);
  }
  return t0 <= t1;
}

// Every value of the two shapes is the same, bit for bit (a -0 corner is not a +0 one).
bool SameShape(const WorldShape& x, const WorldShape& y) {
  auto same = [](float p, float q) { return std::bit_cast<uint32_t>(p) == std::bit_cast<uint32_t>(q); };
  for (int i = 0; i < 3; ++i) {
    if (!same(x.a[i], y.a[i]) || !same(x.b[i], y.b[i])) return false;
  }
  return x.kind == y.kind && same(x.radius, y.radius) && x.finite == y.finite;
}

RaycastHit ToHit(Collider& collider, const ShapeHit& hit) {
  return RaycastHit{&collider, glm::vec3(hit.point), glm::vec3(hit.normal), static_cast<float>(hit.distance)};
}

}  // namespace

// [SECTION] scene table and lifetime

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
  auto found = Worlds().find(&scene);
  return found == Worlds().end() ? nullptr : found->second;
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (PhysicsWorld* world = Find(scene)) return *world;
  return scene.CreateObject("PhysicsWorld").AddComponent<PhysicsWorld>();
}

void PhysicsWorld::Awake() {
  scene_ = &GetScene();
  if (!Worlds().emplace(scene_, this).second) {
    spdlog::warn("a second PhysicsWorld on object '{}' is ignored: the scene already has one", Object().name);
    return;
  }
  serving_ = true;
  for (Collider* collider : GetScene().FindObjectsOfType<Collider>()) {
    if (collider->IsActive()) Register(*collider);
  }
  for (RigidBody* body : GetScene().FindObjectsOfType<RigidBody>()) {
    if (body->IsActive()) AddBody(*body);
  }
  AddStepper(bodies_);
  AddStepper(triggerTracker_);
}

void PhysicsWorld::OnDestroy() { Retire(); }

PhysicsWorld::~PhysicsWorld() { Retire(); }

void PhysicsWorld::Retire() {
  if (serving_) {
    auto found = Worlds().find(scene_);
    if (found != Worlds().end() && found->second == this) Worlds().erase(found);
    serving_ = false;
  }
  auto release = [](Collider& collider) { collider.place_ = Collider::Place::None; };
  for (StaticEntry& entry : statics_) {
    if (entry.collider != nullptr) release(*entry.collider);
  }
  for (Collider* collider : cellBoxes_) {
    if (collider != nullptr) release(*collider);
  }
  for (Collider* collider : list_) release(*collider);
  statics_.clear();
  freeStatics_.clear();
  cellBoxes_.clear();
  freeCellBoxes_.clear();
  staticCount_ = 0;
  staticLayers_ = 0;
  list_.clear();
  listShapes_.clear();
  listStatics_.clear();
  cells_.Clear();
  steppers_.clear();
  bodies_.Clear();
  triggerTracker_.Clear();
}

void PhysicsWorld::AddBody(RigidBody& body) {
  if (serving_) bodies_.Add(*this, body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) { bodies_.Remove(body); }

// [SECTION] registration

bool PhysicsWorld::SetTriggerContact(int layerA, int layerB, bool contact) {
  const uint32_t bitA = LayerBit(layerA);
  const uint32_t bitB = LayerBit(layerB);
  if (bitA == 0 || bitB == 0) return false;
  auto set = [contact](uint32_t& layers, uint32_t bit) { layers = contact ? (layers | bit) : (layers & ~bit); };
  set(triggerContacts_[static_cast<size_t>(layerA)], bitB);
  set(triggerContacts_[static_cast<size_t>(layerB)], bitA);
  return true;
}

uint32_t PhysicsWorld::TriggerContactLayers(int layer) const {
  return LayerBit(layer) == 0 ? kAllLayers : triggerContacts_[static_cast<size_t>(layer)];
}

bool PhysicsWorld::SetCellShift(double shift) {
  if (!(shift >= 0.0 && shift < 1.0)) {
    spdlog::warn("grid cell shift {} refused: it must lie in [0, 1)", shift);
    return false;
  }
  if (shift == cellShift_) return true;
  // The statics are listed by the cells of the old shift, and their shapes as registered must
  // stay what they are (Collider::UpdateStatic), so they cannot simply be listed again.
  if (staticCount_ > 0 || !listStatics_.empty()) {
    spdlog::warn("grid cell shift not changed: static colliders are registered already");
    return false;
  }
  cellShift_ = shift;
  return true;
}

void PhysicsWorld::Register(Collider& collider) {
  // A registered collider is in its scene's world, which is this one.
  if (collider.place_ != Collider::Place::None || !serving_) return;
  // A static collider's shape as registered: kept by its grid entry (or, for a cell box, by the
  // cell itself), or next to it in the moving list.
  const WorldShape shape = collider.static_ ? collider.Shape() : WorldShape{};
  if (collider.static_) {
    Cell min;
    Cell max;
    if (CellsCovered(shape, cellShift_, min, max)) {
      // A free place in the pool, or a new one at its end.
      auto take = [](auto& pool, std::vector<uint32_t>& free) {
        if (!free.empty()) {
          uint32_t index = free.back();
          free.pop_back();
          return index;
        }
        if (pool.size() >= kCellBox) throw std::length_error("PhysicsWorld: too many static colliders");
        pool.emplace_back();
        return static_cast<uint32_t>(pool.size() - 1);
      };
      if (min == max && SameShape(shape, CellShape(min))) {
        uint32_t index = take(cellBoxes_, freeCellBoxes_);
        cellBoxes_[index] = &collider;
        collider.slot_ = cells_.Insert(min, kCellBox | index);
        collider.place_ = Collider::Place::CellBox;
      } else {
        uint32_t index = take(statics_, freeStatics_);
        statics_[index] = StaticEntry{shape, 0, &collider};
        ForEachCell(min, max, [&](Cell cell) { cells_.Insert(cell, index); });
        collider.slot_ = index;
        collider.place_ = Collider::Place::Entry;
      }
      if (staticCount_ == 0) {
        content_ = CellBox{min, max};
      } else {
        for (int i = 0; i < 3; ++i) {
          At(content_.min, i) = std::min(At(content_.min, i), At(min, i));
          At(content_.max, i) = std::max(At(content_.max, i), At(max, i));
        }
      }
      ++staticCount_;
      staticLayers_ |= LayerBit(collider.Layer());
      return;
    }
  }
  collider.slot_ = static_cast<uint32_t>(list_.size());
  collider.place_ = Collider::Place::List;
  list_.push_back(&collider);
  listShapes_.push_back(shape);
  if (collider.static_) listStatics_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.place_ == Collider::Place::None) return;
  triggerTracker_.Forget(collider);
  if (collider.static_) bodies_.NoteStaticRemoved(RegisteredShape(collider).Bounds());
  switch (collider.place_) {
    case Collider::Place::Entry: {
      uint32_t index = collider.slot_;
      Cell min;
      Cell max;
      CellsCovered(statics_[index].shape, cellShift_, min, max);  // the cells it was listed in
      ForEachCell(min, max, [&](Cell cell) { cells_.Erase(cell, index); });
      statics_[index] = StaticEntry{};
      freeStatics_.push_back(index);
      break;
    }
    case Collider::Place::CellBox: {
      // Its listing is the one of its cell that names it (a cell may list several).
      Cell cell = cells_.CellAt(collider.slot_);
      uint32_t index = kCellBox;
      cells_.ForEachIn(cell, [&](uint32_t listed) {
        if ((listed & kCellBox) != 0 && cellBoxes_[listed & ~kCellBox] == &collider) index = listed & ~kCellBox;
      });
      if (index != kCellBox) {
        cells_.Erase(cell, kCellBox | index);
        cellBoxes_[index] = nullptr;
        freeCellBoxes_.push_back(index);
      }
      break;
    }
    case Collider::Place::List: {
      Collider* last = list_.back();
      list_[collider.slot_] = last;
      listShapes_[collider.slot_] = listShapes_.back();
      last->slot_ = collider.slot_;
      list_.pop_back();
      listShapes_.pop_back();
      if (collider.static_) listStatics_.erase(std::find(listStatics_.begin(), listStatics_.end(), &collider));
      break;
    }
    case Collider::Place::None:
      break;
  }
  if (collider.place_ != Collider::Place::List && --staticCount_ == 0) {
    staticLayers_ = 0;
    statics_.clear();
    freeStatics_.clear();
    cellBoxes_.clear();
    freeCellBoxes_.clear();
    cells_.Clear();
  }
  collider.place_ = Collider::Place::None;
}

// [SECTION] broadphase

void PhysicsWorld::NextStamp() const {
  if (++stamp_ != 0) return;
  // Wrapped after 2^32 queries: an entry last tested long ago could carry the new stamp and be
  // skipped, so every entry starts afresh (0 is never a query's stamp).
  for (const StaticEntry& entry : statics_) entry.stamp = 0;
  stamp_ = 1;
}

// Always inlined: it runs for every listing a query meets, and a call here, or a visit left out
// of line with the cell box's shape passed through memory, makes every query measurably slower
// (BENCHMARKS.md, "Physics queries").
template <class Visit>
[[gnu::always_inline]] inline bool PhysicsWorld::VisitListing(Cell cell, uint32_t value, float shift,
                                                              Visit& visit) const {
  if ((value & kCellBox) != 0) return visit(*cellBoxes_[value & ~kCellBox], CellShape(cell, shift));
  const StaticEntry& entry = statics_[value];
  if (entry.stamp == stamp_) return true;
  entry.stamp = stamp_;
  return visit(*entry.collider, entry.shape);
}

template <class Visit>
bool PhysicsWorld::VisitCell(Cell cell, Visit& visit) const {
  ++stats_.cellsVisited;
  bool go = true;
  const float shift = static_cast<float>(cellShift_);
  cells_.ForEachIn(cell, [&](uint32_t value) {
    if (go) go = VisitListing(cell, value, shift, visit);
  });
  return go;
}

template <class Visit>
bool PhysicsWorld::ForEachInGrid(const glm::dvec3& min, const glm::dvec3& max, Visit& visit) const {
  if (staticCount_ > 0) {
    double lo[3];
    double hi[3];
    double cells = 1.0;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::max(std::floor(min[i] + cellShift_), static_cast<double>(At(content_.min, i)));
      hi[i] = std::min(std::floor(max[i] + cellShift_), static_cast<double>(At(content_.max, i)));
      cells *= std::max(hi[i] - lo[i] + 1.0, 0.0);
    }
    if (cells > 2.0 * static_cast<double>(staticCount_) + kScanAllSlack) {
      stats_.scannedAll = true;
      if (!ForEachStatic(StaticVisit::Of(visit))) return false;
    } else if (cells > 0.0) {
      Cell from{static_cast<int32_t>(lo[0]), static_cast<int32_t>(lo[1]), static_cast<int32_t>(lo[2])};
      Cell to{static_cast<int32_t>(hi[0]), static_cast<int32_t>(hi[1]), static_cast<int32_t>(hi[2])};
      const float shift = static_cast<float>(cellShift_);
      bool go = cells_.ForEachListingInBox(from, to, stats_.cellsVisited, [&](Cell cell, uint32_t value) {
        return VisitListing(cell, value, shift, visit);
      });
      if (!go) return false;
    }
  }
  return true;
}

bool PhysicsWorld::ForEachStatic(StaticVisit visit) const {
  for (const StaticEntry& entry : statics_) {
    if (entry.collider != nullptr && !visit.call(visit.context, *entry.collider, entry.shape)) return false;
  }
  if (CellBoxCount() == 0) return true;
  const float shift = static_cast<float>(cellShift_);
  return cells_.ForEachListing([&](Cell cell, uint32_t value) {
    return (value & kCellBox) == 0 || visit.call(visit.context, *cellBoxes_[value & ~kCellBox], CellShape(cell, shift));
  });
}

template <class Visit>
void PhysicsWorld::ForEachListed(const glm::dvec3& min, const glm::dvec3& max, bool movingOnly, Visit&& visit) const {
  for (size_t i = 0; i < list_.size(); ++i) {
    Collider* collider = list_[i];
    if (movingOnly && collider->static_) continue;
    WorldShape shape = ListShape(i);
    if (BoundsTouch(shape, min, max) && !visit(*collider, shape)) return;
  }
}

template <class Visit>
void PhysicsWorld::ForEachNear(const glm::dvec3& min, const glm::dvec3& max, Visit&& visit) const {
  NextStamp();
  if (!ForEachInGrid(min, max, visit)) return;
  ForEachListed(min, max, false, visit);
}

// [SECTION] overlap queries

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                                   Triggers triggers) const {
  return SphereQuery(centre, radius, layerMask, triggers, false);
}

std::vector<Collider*> PhysicsWorld::OverlapSphereMoving(glm::vec3 centre, float radius, uint32_t layerMask,
                                                         Triggers triggers) const {
  return SphereQuery(centre, radius, layerMask, triggers, true);
}

std::vector<Collider*> PhysicsWorld::SphereQuery(glm::vec3 centre, float radius, uint32_t layerMask, Triggers triggers,
                                                 bool movingOnly) const {
  stats_ = QueryStats{};
  std::vector<Collider*> found;
  if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return found;
  const glm::dvec3 c(centre);
  const double r = radius;
  const bool includeTriggers = triggers == Triggers::Include;
  auto keep = [&](Collider& collider, const WorldShape& shape) {
    ++stats_.shapesTested;
    if (SphereOverlaps(shape, c, r) && collider.Selected(layerMask, includeTriggers)) found.push_back(&collider);
    return true;
  };
  if (movingOnly) {
    ForEachListed(c - r, c + r, true, keep);
  } else {
    ForEachNear(c - r, c + r, keep);
  }
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(glm::vec3 centre, glm::vec3 halfExtents, uint32_t layerMask,
                                                Triggers triggers) const {
  stats_ = QueryStats{};
  std::vector<Collider*> found;
  if (!IsFinite(centre) || !IsFinite(halfExtents)) return found;
  glm::dvec3 half = glm::abs(glm::dvec3(halfExtents));
  glm::dvec3 min = glm::dvec3(centre) - half;
  glm::dvec3 max = glm::dvec3(centre) + half;
  bool includeTriggers = triggers == Triggers::Include;
  ForEachNear(min, max, [&](Collider& collider, const WorldShape& shape) {
    ++stats_.shapesTested;
    if (BoxOverlaps(shape, min, max) && collider.Selected(layerMask, includeTriggers)) found.push_back(&collider);
    return true;
  });
  return found;
}

bool PhysicsWorld::CheckBox(glm::vec3 centre, glm::vec3 halfExtents, uint32_t layerMask, Triggers triggers) const {
  stats_ = QueryStats{};
  if (!IsFinite(centre) || !IsFinite(halfExtents)) return false;
  glm::dvec3 half = glm::abs(glm::dvec3(halfExtents));
  glm::dvec3 min = glm::dvec3(centre) - half;
  glm::dvec3 max = glm::dvec3(centre) + half;
  bool includeTriggers = triggers == Triggers::Include;
  bool any = false;
  ForEachNear(min, max, [&](Collider& collider, const WorldShape& shape) {
    ++stats_.shapesTested;
    any = BoxOverlaps(shape, min, max) && collider.Selected(layerMask, includeTriggers);
    return !any;
  });
  return any;
}

std::vector<Collider*> PhysicsWorld::OverlapCollider(const Collider& self, uint32_t layerMask,
                                                    Triggers triggers) const {
  std::vector<Collider*> found;
  CollectOverlaps(self, self.Shape(), layerMask, triggers == Triggers::Include, false, false, found);
  return found;
}

void PhysicsWorld::CollectOverlaps(const Collider& self, const WorldShape& own, uint32_t layerMask,
                                   bool includeTriggers, bool skipOwnObject, bool gridOnly,
                                   std::vector<Collider*>& out) const {
  stats_ = QueryStats{};
  if (!own.finite) return;
  Aabb bounds = own.Bounds();
  const GameObject* skipObject = skipOwnObject ? &self.Object() : nullptr;
  auto test = [&](Collider& collider, const WorldShape& shape) {
    if (&collider == &self || &collider.Object() == skipObject) return true;
    ++stats_.shapesTested;
    if (ShapesOverlap(own, shape) && collider.Selected(layerMask, includeTriggers)) out.push_back(&collider);
    return true;
  };
  if (gridOnly) {
    NextStamp();
    ForEachInGrid(glm::dvec3(bounds.min), glm::dvec3(bounds.max), test);
  } else {
    ForEachNear(glm::dvec3(bounds.min), glm::dvec3(bounds.max), test);
  }
}

WorldShape PhysicsWorld::ListShape(size_t index) const {
  const Collider& collider = *list_[index];
  return collider.static_ ? listShapes_[index] : collider.Shape();
}

WorldShape PhysicsWorld::RegisteredShape(const Collider& collider) const {
  switch (collider.place_) {
    case Collider::Place::Entry:
      return statics_[collider.slot_].shape;
    case Collider::Place::CellBox:
      return CellShape(cells_.CellAt(collider.slot_));
    default:
      return listShapes_[collider.slot_];
  }
}

void PhysicsWorld::StaticShapesNear(const glm::dvec3& min, const glm::dvec3& max, uint32_t layerMask,
                                    const GameObject* exclude, std::vector<WorldShape>& out) const {
  stats_ = QueryStats{};
  auto keep = [&](Collider& collider, const WorldShape& shape) {
    if (&collider.Object() != exclude && collider.Selected(layerMask, false)) out.push_back(shape);
    return true;
  };
  NextStamp();
  ForEachInGrid(min, max, keep);
  for (Collider* collider : listStatics_) {
    const WorldShape& shape = listShapes_[collider->slot_];
    if (BoundsTouch(shape, min, max)) keep(*collider, shape);
  }
}

void PhysicsWorld::SolidsNear(const glm::dvec3& min, const glm::dvec3& max, uint32_t layerMask,
                              const GameObject* exclude, std::vector<ColliderShape>& out) const {
  stats_ = QueryStats{};
  ForEachNear(min, max, [&](Collider& collider, const WorldShape& shape) {
    if (&collider.Object() != exclude && collider.Selected(layerMask, false)) out.push_back({&collider, shape});
    return true;
  });
}

std::vector<Collider*> PhysicsWorld::OverlapCircle2D(glm::vec2, float, uint32_t) const {
  stats_ = QueryStats{};
  return {};
}

// [SECTION] casts

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask) const {
  return Cast(origin, direction, 0.0f, maxDistance, layerMask, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 uint32_t layerMask) const {
  std::vector<ExactHit> exact;
  Cast(origin, direction, 0.0f, maxDistance, layerMask, &exact);
  std::sort(exact.begin(), exact.end(), [](const ExactHit& a, const ExactHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.hit.collider->Id() < b.hit.collider->Id();
  });
  std::vector<RaycastHit> hits;
  hits.reserve(exact.size());
  for (const ExactHit& entry : exact) hits.push_back(entry.hit);
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, uint32_t layerMask) const {
  return Cast(origin, direction, radius, maxDistance, layerMask, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                                             uint32_t layerMask, std::vector<ExactHit>* all) const {
  stats_ = QueryStats{};
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || radius < 0.0f) return std::nullopt;
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return std::nullopt;
  glm::dvec3 d(direction);
  double length = glm::length(d);
  if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
  d /= length;
  glm::dvec3 o(origin);
  double r = radius;
  double reach = maxDistance;  // may be infinite
  NextStamp();

  Collider* bestCollider = nullptr;
  ShapeHit best;
  auto consider = [&](Collider& collider, const WorldShape& shape) {
    ++stats_.shapesTested;
    auto hit = SweepSphere(shape, o, d, r, reach);
    if (!hit || !collider.Selected(layerMask, false)) return true;
    if (all != nullptr) {
      all->push_back(ExactHit{hit->distance, ToHit(collider, *hit)});
    } else if (bestCollider == nullptr || hit->distance < best.distance ||
               (hit->distance == best.distance && collider.Id() < bestCollider->Id())) {
      bestCollider = &collider;
      best = *hit;
    }
    return true;
  };

  // The moving list first: its nearest hit can end the grid walk early.
  glm::dvec3 inverse(d.x != 0.0 ? 1.0 / d.x : 0.0, d.y != 0.0 ? 1.0 / d.y : 0.0, d.z != 0.0 ? 1.0 / d.z : 0.0);
  for (size_t i = 0; i < list_.size(); ++i) {
    Collider* collider = list_[i];
    WorldShape shape = ListShape(i);
    if (RayNearBounds(shape, o, d, inverse, r, reach)) consider(*collider, shape);
  }

  if (staticCount_ > 0) {
    // A sphere cast reaches boxes in cells up to ceil(radius) away from the cells its centre crosses.
    double margin = r > 0.0 ? std::ceil(r) : 0.0;
    // The ray in cell coordinates (a shift does not change the distances along it).
    const glm::dvec3 g = o + glm::dvec3(cellShift_);
    double t0 = 0.0;
    double t1 = reach;
    for (int i = 0; i < 3; ++i) {
      double lo = static_cast<double>(At(content_.min, i)) - margin;
      double hi = static_cast<double>(At(content_.max, i)) + 1.0 + margin;
      if (d[i] == 0.0) {
        if (g[i] < lo || g[i] > hi) {
          t0 = 1.0;
          t1 = 0.0;
        }
        continue;
      }
      double enter = (lo - g[i]) / d[i];
      double exit = (hi - g[i]) / d[i];
      if (enter > exit) std::swap(enter, exit);
      t0 = std::max(t0, enter);
      t1 = std::min(t1, exit);
    }
    if (t0 <= t1) {
      double side = 2.0 * margin + 1.0;
      double steps = (std::abs(d.x) + std::abs(d.y) + std::abs(d.z)) * (t1 - t0) + 2.0;
      double lookups = side * side * (side + steps);
      if (lookups > 2.0 * static_cast<double>(staticCount_) + kScanAllSlack) {
        stats_.scannedAll = true;
        ForEachStatic(StaticVisit::Of(consider));
      } else {
        int32_t m = static_cast<int32_t>(margin);
        // The cells within m of `cell`; after a step only the newly covered slab on the far side.
        auto visitAround = [&](Cell cell, int axis, int step) {
          Cell from{cell.x - m, cell.y - m, cell.z - m};
          Cell to{cell.x + m, cell.y + m, cell.z + m};
          if (axis >= 0) At(from, axis) = At(to, axis) = At(cell, axis) + step * m;
          for (int i = 0; i < 3; ++i) {
            At(from, i) = std::max(At(from, i), At(content_.min, i));
            At(to, i) = std::min(At(to, i), At(content_.max, i));
            if (At(from, i) > At(to, i)) return;
          }
          ForEachCell(from, to, [&](Cell c) { VisitCell(c, consider); });
        };
        // A ray (m = 0) looks at just the cell it is in.
        auto visitOwn = [&](Cell c) {
          if (c.x < content_.min.x || c.x > content_.max.x || c.y < content_.min.y || c.y > content_.max.y ||
              c.z < content_.min.z || c.z > content_.max.z) {
            return;
          }
          VisitCell(c, consider);
        };
        CellWalk walk(g, d, t0, t1);
        if (m == 0) {
          visitOwn(walk.Current());
        } else {
          visitAround(walk.Current(), -1, 0);
        }
        // A collider not yet tested can only be entered where the current cell ends or later.
        // Entered exactly there it ties with the best hit and may have been made first, so the
        // walk goes on while the best hit lies at the end of the cell too, give or take the
        // rounding of the walk's crossing times.
        auto nextCellMayMatter = [&] {
          double exit = walk.Exit();
          return best.distance >= exit - kWalkSlack * (1.0 + std::abs(exit));
        };
        while (all != nullptr || bestCollider == nullptr || nextCellMayMatter()) {
          if (!walk.Next()) break;
          if (m == 0) {
            visitOwn(walk.Current());
          } else {
            visitAround(walk.Current(), walk.EnteredAxis(), walk.EnteredStep());
          }
        }
      }
    }
  }
  if (bestCollider == nullptr) return std::nullopt;
  return ToHit(*bestCollider, best);
}

// [SECTION] steppers

void PhysicsWorld::AddStepper(PhysicsStepper& stepper) {
  if (std::find(steppers_.begin(), steppers_.end(), &stepper) == steppers_.end()) steppers_.push_back(&stepper);
}

void PhysicsWorld::RemoveStepper(PhysicsStepper& stepper) {
  // Cleared rather than erased: a stepper may remove itself or another during a step.
  std::replace(steppers_.begin(), steppers_.end(), &stepper, static_cast<PhysicsStepper*>(nullptr));
}

void PhysicsWorld::FixedUpdate() {
  double dt = GetScene().clock.fixedDeltaTime;
  size_t count = steppers_.size();  // steppers added during this step run from the next one
  for (size_t i = 0; i < count; ++i) {
    if (PhysicsStepper* stepper = steppers_[i]) stepper->PhysicsStep(*this, dt);
  }
  steppers_.erase(std::remove(steppers_.begin(), steppers_.end(), nullptr), steppers_.end());
}

}  // namespace vox
