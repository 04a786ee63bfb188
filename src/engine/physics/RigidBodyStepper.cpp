#include "engine/physics/RigidBodyStepper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace vox {
namespace {

// How far below a resting body the support check looks.
constexpr double kSupportProbe = 0.01;
// A bounce slower than this (units per second) is dropped, so a body settles instead of hopping
// ever lower for many steps.
constexpr double kMinBounceSpeed = 0.5;

// Overlaps thinner than this count as touching: float positions carry rounding of a few ulps, and
// a body resting on a floor must still slide along it rather than catch on the floor's edges.
double Slop(const glm::dvec3& min, const glm::dvec3& max) {
  double extent = std::max(glm::abs(min)[0], std::max(glm::abs(min)[1], glm::abs(min)[2]));
  extent = std::max(extent, std::max(glm::abs(max)[0], std::max(glm::abs(max)[1], glm::abs(max)[2])));
  return std::max(1e-4, extent * 1e-6);
}

bool GravityActs(const PhysicsWorld& world, const RigidBody& body) {
  return body.useGravity && IsFinite(world.gravity) && world.gravity != glm::vec3(0.0f);
}

// The axis gravity pulls along most (its "down"), and which way along it.
int DownAxis(glm::vec3 gravity) {
  glm::vec3 size = glm::abs(gravity);
  if (size.y >= size.x && size.y >= size.z) return 1;
  return size.x >= size.z ? 0 : 2;
}

// A setting the user may have left NaN or negative: clamp into its range, NaN to `fallback`.
double Sane(float value, double low, double high, double fallback) {
  if (std::isnan(value)) return fallback;
  return std::clamp(static_cast<double>(value), low, high);
}

void StopNonFinite(RigidBody& body, bool& warned) {
  if (!warned) {
    warned = true;
    spdlog::warn("rigid body on '{}' has a non-finite velocity or position; stopped", body.Object().name);
  }
}

// Sets the position on one axis so that the collider's face on that side lies exactly on `face`
// (or, where floats cannot hit it exactly, just outside): a body lands on top of a voxel, not a
// rounding error into it.
void PlaceOnFace(const Collider& shape, Transform& transform, int axis, bool positive, double face) {
  auto faceAt = [&](float position) {
    transform.position[axis] = position;
    Aabb bounds = shape.Bounds();
    return static_cast<double>(positive ? bounds.max[axis] : bounds.min[axis]);
  };
  auto inside = [&](double value) { return positive ? value > face : value < face; };
  constexpr float infinity = std::numeric_limits<float>::infinity();
  float away = positive ? -infinity : infinity;
  float toward = -away;

  Aabb bounds = shape.Bounds();
  double offset = static_cast<double>(positive ? bounds.max[axis] : bounds.min[axis]) - transform.position[axis];
  float position = static_cast<float>(face - offset);
  double value = faceAt(position);
  for (int i = 0; i < 8 && value != face; ++i) {
    if (inside(value)) {
      position = std::nextafter(position, away);
      value = faceAt(position);
      continue;
    }
    float closer = std::nextafter(position, toward);
    double closerValue = faceAt(closer);
    if (inside(closerValue)) break;
    position = closer;
    value = closerValue;
  }
  transform.position[axis] = position;
}

}  // namespace

void RigidBodyStepper::Add(PhysicsWorld& world, RigidBody& body) {
  if (body.world_ == &world) return;
  if (body.world_ != nullptr) body.world_->RemoveBody(body);
  body.world_ = &world;
  body.simulatedLastStep_ = false;
  ++count_;
  if (stepping_) {
    changedWhileStepping_ = true;
    bodies_.push_back(&body);  // sorted into place after the step
    return;
  }
  auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &body,
                             [](const RigidBody* a, const RigidBody* b) { return a->Id() < b->Id(); });
  bodies_.insert(at, &body);
}

void RigidBodyStepper::Remove(RigidBody& body) {
  auto found = std::find(bodies_.begin(), bodies_.end(), &body);
  if (found == bodies_.end()) return;
  body.world_ = nullptr;
  body.simulatedLastStep_ = false;
  --count_;
  if (stepping_) {
    changedWhileStepping_ = true;
    *found = nullptr;
  } else {
    bodies_.erase(found);
  }
}

void RigidBodyStepper::Clear() {
  for (RigidBody* body : bodies_) {
    if (body != nullptr) {
      body->world_ = nullptr;
      body->simulatedLastStep_ = false;
    }
  }
  bodies_.clear();
  count_ = 0;
  removed_.clear();
  removedOverflow_ = false;
}

void RigidBodyStepper::NoteStaticRemoved(const Aabb& bounds) {
  if (count_ == 0) return;
  if (removed_.size() >= kRemovedLogLimit) {
    removedOverflow_ = true;
  } else {
    removed_.push_back(bounds);
  }
}

size_t RigidBodyStepper::RestingCount() const {
  return static_cast<size_t>(std::count_if(bodies_.begin(), bodies_.end(),
                                           [](const RigidBody* body) { return body != nullptr && body->resting_; }));
}

void RigidBodyStepper::PhysicsStep(PhysicsWorld& world, double dt) {
  ++stepCount_;
  stepping_ = true;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody* body = bodies_[i];
    if (body == nullptr) continue;
    if (body->isKinematic) {
      body->simulatedLastStep_ = false;
      body->grounded_ = false;
      continue;
    }
    Collider* shape = body->ShapeCollider();
    if (shape == nullptr || !shape->IsActive()) {
      body->simulatedLastStep_ = false;
      continue;
    }
    if (!body->simulatedLastStep_) {
      // Back from being kinematic or inactive: the world may have changed under it.
      body->simulatedLastStep_ = true;
      body->WakeUp();
    }
    if (body->resting_) {
      // Spread over the steps by id, so the bodies do not all check in the same one.
      bool checkDue = (stepCount_ + body->Id()) % RigidBody::kSupportCheckSteps == 0;
      if (!Wakes(world, *body, *shape, checkDue)) continue;
      body->WakeUp();
    }
    Simulate(world, *body, *shape, dt);
  }
  stepping_ = false;
  if (changedWhileStepping_) {
    changedWhileStepping_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
    std::sort(bodies_.begin(), bodies_.end(), [](const RigidBody* a, const RigidBody* b) { return a->Id() < b->Id(); });
  }
  removed_.clear();
  removedOverflow_ = false;
}

bool RigidBodyStepper::Wakes(PhysicsWorld& world, RigidBody& body, Collider& shape, bool supportCheckDue) {
  if (body.Object().transform.position != body.restPosition_) return true;  // moved by code (NaN too)
  if (!body.restsOnSupport_) return GravityActs(world, body);
  bool check = supportCheckDue || removedOverflow_;
  if (!check && !removed_.empty()) {
    const Aabb& bounds = body.restBounds_;  // the position has not changed since it came to rest
    glm::vec3 grow(static_cast<float>(kSupportProbe) * 2.0f);
    for (const Aabb& gone : removed_) {
      if (glm::all(glm::lessThanEqual(gone.min, bounds.max + grow)) &&
          glm::all(glm::lessThanEqual(bounds.min - grow, gone.max))) {
        check = true;
        break;
      }
    }
  }
  return check && !Supported(world, body, shape);
}

bool RigidBodyStepper::Supported(PhysicsWorld& world, RigidBody& body, Collider& shape) {
  if (!GravityActs(world, body)) return true;
  int down = DownAxis(world.gravity);
  Aabb bounds = shape.Bounds();
  Box box{glm::dvec3(bounds.min), glm::dvec3(bounds.max)};
  glm::dvec3 move(0.0);
  move[down] = world.gravity[down] < 0.0f ? -kSupportProbe : kSupportProbe;
  GatherNear(world, body, box, move);
  return MoveAlong(box, down, move[down]).blocked;
}

void RigidBodyStepper::GatherNear(PhysicsWorld& world, const RigidBody& body, const Box& bounds,
                                  const glm::dvec3& move) {
  double slop = Slop(bounds.min, bounds.max);
  glm::dvec3 min = glm::min(bounds.min, bounds.min + move) - slop;
  glm::dvec3 max = glm::max(bounds.max, bounds.max + move) + slop;
  shapes_.clear();
  world.StaticShapesNear(min, max, body.collisionMask, &body.Object(), shapes_);
  near_.clear();
  for (const WorldShape& shape : shapes_) {
    if (!shape.finite) continue;
    Aabb box = shape.Bounds();  // spheres and capsules collide as their bounding boxes too
    near_.push_back(Box{glm::dvec3(box.min), glm::dvec3(box.max)});
  }
}

RigidBodyStepper::AxisMove RigidBodyStepper::MoveAlong(const Box& bounds, int axis, double delta) const {
  AxisMove result;
  result.moved = delta;
  double slop = Slop(bounds.min, bounds.max);
  int first = (axis + 1) % 3;
  int second = (axis + 2) % 3;
  for (const Box& box : near_) {
    // Only boxes the body's face would sweep into; ones it touches at the side do not stop it.
    if (!(box.min[first] < bounds.max[first] - slop && bounds.min[first] + slop < box.max[first])) continue;
    if (!(box.min[second] < bounds.max[second] - slop && bounds.min[second] + slop < box.max[second])) continue;
    if (delta > 0.0) {
      double gap = box.min[axis] - bounds.max[axis];
      if (gap >= -slop && gap <= result.moved) {
        result = AxisMove{gap, true, box.min[axis]};
      }
    } else {
      double gap = box.max[axis] - bounds.min[axis];
      if (gap <= slop && gap >= result.moved) {
        result = AxisMove{gap, true, box.max[axis]};
      }
    }
  }
  return result;
}

void RigidBodyStepper::Simulate(PhysicsWorld& world, RigidBody& body, Collider& shape, double dt) {
  Transform& transform = body.Object().transform;
  if (!IsFinite(transform.position) || !IsFinite(body.velocity_)) {
    StopNonFinite(body, body.warnedNonFinite_);
    body.Stop();
    return;
  }
  bool gravityActs = GravityActs(world, body);
  glm::dvec3 velocity(body.velocity_);
  if (body.useGravity) velocity += glm::dvec3(world.gravity) * dt;
  double drag = Sane(body.drag, 0.0, std::numeric_limits<double>::max(), 0.0);
  if (drag > 0.0) velocity /= 1.0 + drag * dt;
  glm::dvec3 move = velocity * dt;
  if (!IsFinite(glm::vec3(velocity)) || !IsFinite(glm::vec3(move))) {
    StopNonFinite(body, body.warnedNonFinite_);
    body.Stop();
    return;
  }

  Aabb start = shape.Bounds();
  Box box{glm::dvec3(start.min), glm::dvec3(start.max)};
  GatherNear(world, body, box, move);

  glm::vec3 before = transform.position;
  int down = gravityActs ? DownAxis(world.gravity) : 1;
  bool downIsPositive = gravityActs && world.gravity[down] > 0.0f;
  int order[3] = {down, down == 0 ? 1 : 0, down == 2 ? 1 : 2};
  double bounciness = Sane(body.bounciness, 0.0, 1.0, 0.0);
  bool grounded = false;
  for (int axis : order) {
    if (move[axis] == 0.0) continue;
    AxisMove step = MoveAlong(box, axis, move[axis]);
    if (step.blocked) {
      bool positive = move[axis] > 0.0;
      PlaceOnFace(shape, transform, axis, positive, step.face);
      double out = -velocity[axis] * bounciness;
      velocity[axis] = std::abs(out) < kMinBounceSpeed ? 0.0 : out;
      if (gravityActs && axis == down && positive == downIsPositive) grounded = true;
    } else {
      transform.position[axis] = static_cast<float>(transform.position[axis] + move[axis]);
    }
    Aabb now = shape.Bounds();
    box = Box{glm::dvec3(now.min), glm::dvec3(now.max)};
  }
  if (!IsFinite(transform.position)) {
    transform.position = before;
    StopNonFinite(body, body.warnedNonFinite_);
    body.Stop();
    return;
  }

  if (grounded) {
    // Sliding on the supporting face: the face pushes back with gravity's weight, friction takes
    // friction * |g| * dt off the speed along it each step, to a standstill and no further.
    double friction = Sane(body.friction, 0.0, std::numeric_limits<double>::max(), 0.0);
    double slowdown = friction * std::abs(static_cast<double>(world.gravity[down])) * dt;
    int a = order[1];
    int b = order[2];
    double speed = std::sqrt(velocity[a] * velocity[a] + velocity[b] * velocity[b]);
    double keep = speed <= slowdown ? 0.0 : 1.0 - slowdown / speed;
    velocity[a] *= keep;
    velocity[b] *= keep;
  }

  body.grounded_ = grounded;
  body.velocity_ = glm::vec3(velocity);
  bool slow = glm::length(velocity) < static_cast<double>(RigidBody::kRestSpeed);
  if (slow && (grounded || !gravityActs)) {
    if (++body.slowSteps_ >= RigidBody::kRestSteps) {
      body.resting_ = true;
      body.velocity_ = glm::vec3(0.0f);
      body.restPosition_ = transform.position;
      body.restBounds_ = shape.Bounds();
      body.restsOnSupport_ = grounded;
    }
  } else {
    body.slowSteps_ = 0;
  }
}

}  // namespace vox
