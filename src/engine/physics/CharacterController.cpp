/*
 * Moves an upright capsule by a requested motion, sliding along solids and climbing small ledges.
 * Move checks the input, pushes the centre out of overlaps, then runs an Attempt: upward, level
 * and downward sweeps that share one centre and collect flags and touches. If a grounded
 * controller met something sideways, a second Attempt from the same centre begins with a lift, and
 * replaces the first only if it lands higher and further along. Position, flags, velocity and
 * stats are stored before the object's contact listeners hear of the hits.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleSweeper.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

namespace vox {
namespace {

// Shorter moves than this are not swept.
constexpr double kMinMove = 1e-7;
// A normal whose y is above this faces up (below it: faces down); between: upright.
constexpr double kFlat = 1e-3;
// A stepped try must gain this much, up and along the motion, to be taken.
constexpr double kStepGain = 1e-4;

// Decides what ends a pass early: Up and Side only slide, Down stops on ground, StepDown on
// anything facing up, even steeper than the slope limit.
enum class Pass { Up, Side, Down, StepDown };

struct Touch {
  Collider* collider;
  ControllerHit hit;
};

// One way through the three passes, from a start centre.
class Attempt {
 public:
  Attempt(CapsuleSweeper& sweeper, glm::dvec3 start, double groundY)
      : centre(start), sweeper_(&sweeper), groundY_(groundY) {}

  glm::dvec3 centre;
  CollisionFlags flags = CollisionFlags::None;
  std::vector<Touch> touches;
  // Set by any contact of the Side pass, even one it slid past; Move tries a step only when this
  // is set.
  bool sideStopped = false;
  bool landed = false;  // a StepDown pass ended on something

  // Sweeps `motion` with slides; contacts are kept when `record`.
  void Slide(glm::dvec3 motion, Pass pass, bool record) {
    const glm::dvec3 original = motion;
    std::vector<glm::dvec3> planes;
    glm::dvec3 remaining = motion;
    for (int slide = 0; slide < CharacterController::kMaxSlides; ++slide) {
      double length = glm::length(remaining);
      // Written as a negation so that a NaN length also ends the pass.
      if (!(length > kMinMove)) return;
      glm::dvec3 direction = remaining / length;
      auto contact = sweeper_->Sweep(centre, direction, length);
      if (!contact) {
        centre += remaining;
        return;
      }
      centre += direction * contact->distance + contact->normal * contact->backOff;
      const glm::dvec3 normal = contact->normal;
      bool ground = normal.y >= groundY_;
      // With a 45 degree limit groundY_ is about 0.707, so a normal with y 0.5 lets Down slide on
      // but ends StepDown, as on the rounded edge of a ledge.
      bool stops = (pass == Pass::Down && ground) || (pass == Pass::StepDown && normal.y > kFlat);
      if (record) {
        Note(*contact, direction, stops && pass == Pass::StepDown);
      }
      if (pass == Pass::Side) sideStopped = true;
      if (stops) {
        landed = pass == Pass::StepDown;
        return;
      }
      glm::dvec3 plane = normal;
      // A normal of (0.6, 0.8, 0) becomes the plane (1, 0, 0), so the slide gains no height. A
      // nearly vertical normal has too little level part to normalise and is used as it is.
      if (pass == Pass::Side) {
        // Level: slide along the upright part of what it met.
        glm::dvec3 level(normal.x, 0.0, normal.z);
        double size = glm::length(level);
        if (size > kFlat) plane = level / size;
      }
      planes.push_back(plane);
      remaining = Clip(remaining - direction * contact->distance, planes);
      // Stops once the clipped rest no longer advances along the requested motion, which keeps the
      // capsule from being turned back or jittering between planes; a zero result from Clip ends
      // here too.
      if (glm::dot(remaining, original) <= 0.0) return;
    }
  }

  // Progress along the unit horizontal direction since `start`.
  double Along(const glm::dvec3& start, const glm::dvec3& direction) const { return glm::dot(centre - start, direction); }

 private:
  // `motion` with no part into the newest plane, nor into the earlier ones: along the crease of
  // two, nothing in a corner of three.
  static glm::dvec3 Clip(const glm::dvec3& motion, const std::vector<glm::dvec3>& planes) {
    const glm::dvec3& newest = planes.back();
    glm::dvec3 clipped = motion - newest * glm::dot(motion, newest);
    for (size_t i = 0; i + 1 < planes.size(); ++i) {
      if (glm::dot(clipped, planes[i]) >= 0.0) continue;
      // The cross product's sign doesn't matter, because projecting onto the crease uses it twice.
      // Nearly parallel planes have no usable crease, so the motion ends.
      glm::dvec3 crease = glm::cross(newest, planes[i]);
      double size = glm::length(crease);
      if (size < 1e-9) return glm::dvec3(0.0);
      crease /= size;
      clipped = crease * glm::dot(motion, crease);
      for (size_t j = 0; j + 1 < planes.size(); ++j) {
        if (j != i && glm::dot(clipped, planes[j]) < 0.0) return glm::dvec3(0.0);
      }
    }
    return clipped;
  }

  void Note(const CapsuleSweeper::Contact& contact, const glm::dvec3& direction, bool standsOnStep) {
    const glm::dvec3& normal = contact.normal;
    if (standsOnStep || normal.y >= groundY_) {
      flags |= CollisionFlags::Below;
    } else if (normal.y < -kFlat) {
      flags |= CollisionFlags::Above;
    } else {
      flags |= CollisionFlags::Sides;
    }
    ControllerHit hit;
    hit.collider = contact.collider;
    hit.point = glm::vec3(contact.point);
    hit.normal = glm::vec3(normal);
    hit.moveDirection = glm::vec3(direction);
    hit.moveLength = static_cast<float>(contact.distance);
    touches.push_back(Touch{contact.collider, hit});
  }

  // A pointer rather than a reference, so that Move can assign one attempt over another; the
  // sweeper must outlive the attempt.
  CapsuleSweeper* sweeper_;
  double groundY_;
};

}  // namespace

CapsuleCollider* CharacterController::Capsule() const { return Object().GetComponent<CapsuleCollider>(); }

float CharacterController::Radius() const {
  CapsuleCollider* capsule = Capsule();
  return capsule != nullptr ? capsule->radius : 0.0f;
}

// Changes the collider's field only. Move reads it afresh, but a capsule marked static stays in
// the world's grid with its old shape until UpdateStatic is called.
void CharacterController::SetRadius(float radius) {
  if (CapsuleCollider* capsule = Capsule()) capsule->radius = radius;
}

float CharacterController::Height() const {
  CapsuleCollider* capsule = Capsule();
  return capsule != nullptr ? capsule->height : 0.0f;
}

void CharacterController::SetHeight(float height) {
  if (CapsuleCollider* capsule = Capsule()) capsule->height = height;
}

glm::vec3 CharacterController::Center() const {
  CapsuleCollider* capsule = Capsule();
  return capsule != nullptr ? capsule->center : glm::vec3(0.0f);
}

void CharacterController::SetCenter(glm::vec3 center) {
  if (CapsuleCollider* capsule = Capsule()) capsule->center = center;
}

// Clears the flags as well as the velocity, so an earlier grounded state can't allow a step in the
// next Move.
CollisionFlags CharacterController::Refuse(const char* why) {
  if (!warned_) {
    warned_ = true;
    spdlog::warn("character controller on '{}' cant move: {}", Object().name, why);
  }
  flags_ = CollisionFlags::None;
  velocity_ = glm::vec3(0.0f);
  return flags_;
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
  stats_ = QueryStats{};
  CapsuleCollider* capsule = Capsule();
  if (capsule == nullptr || !capsule->IsActive()) return Refuse("no active capsule collider");
  Transform& transform = Object().transform;
  if (!IsFinite(motion) || !IsFinite(transform.position) || !IsFinite(capsule->center) ||
      !std::isfinite(capsule->radius) || !std::isfinite(capsule->height)) {
    return Refuse("non-finite motion or shape");
  }
  PhysicsWorld& world = PhysicsWorld::Of(GetScene());

  const double radius = std::max(capsule->radius, 0.0f);
  // Half the length of the capsule's straight part: height 1.8 and radius 0.3 give 0.6. A height
  // below the diameter gives 0, which leaves a sphere.
  const double half = std::max(static_cast<double>(capsule->height) * 0.5 - radius, 0.0);
  // NaN is tested first because max and clamp compare, and comparisons with NaN are false, so it
  // would pass through them.
  const double skin = std::isnan(skinWidth) ? 0.0 : std::max(static_cast<double>(skinWidth), 0.0);
  const double limit = std::isnan(slopeLimit) ? 45.0 : std::clamp(static_cast<double>(slopeLimit), 0.0, 90.0);
  // The normal of a contact at exactly 90 degrees is upright (a wall), not ground.
  const double groundY = std::max(std::cos(limit * std::numbers::pi / 180.0), kFlat);
  const glm::vec3 before = transform.position;
  const glm::dvec3 offset(capsule->center);
  glm::dvec3 centre = glm::dvec3(before) + offset;

  CapsuleSweeper sweeper(world, Object(), collisionMask, radius, half, skin);
  // Must come before the attempts: it changes centre, which both of them start from and measure
  // their progress against.
  sweeper.PushOut(centre);

  const glm::dvec3 move(motion);
  const glm::dvec3 level(move.x, 0.0, move.z);
  auto run = [&](double lift) {
    Attempt attempt(sweeper, centre, groundY);
    double raised = 0.0;
    if (lift > 0.0) {
      double from = attempt.centre.y;
      attempt.Slide({0.0, lift, 0.0}, Pass::Up, false);  // the lift is not the caller's motion
      raised = attempt.centre.y - from;
    } else if (move.y > 0.0) {
      attempt.Slide({0.0, move.y, 0.0}, Pass::Up, true);
    }
    attempt.Slide(level, Pass::Side, true);
    // Lowers by the height really gained, which a low ceiling can make less than the lift. With a
    // lift of 0.3 fully gained and a motion of -0.05, the descent is 0.35, so where there is no
    // ledge the capsule can still get as low as without the lift.
    double descent = std::max(-move.y, 0.0) + raised;
    if (descent > 0.0) attempt.Slide({0.0, -descent, 0.0}, lift > 0.0 ? Pass::StepDown : Pass::Down, true);
    return attempt;
  };
  Attempt result = run(0.0);
  double levelLength = glm::length(level);
  // IsGrounded still answers for the previous Move here, since flags_ is not written until the
  // attempt is chosen. The length test also guards the division below.
  if (IsGrounded() && stepOffset > 0.0f && move.y <= 0.0 && levelLength > kMinMove && result.sideStopped) {
    Attempt stepped = run(static_cast<double>(stepOffset));
    glm::dvec3 along = level / levelLength;
    // Without landed, a lifted try that met no support on the way down could win. The margins keep
    // rounding differences from choosing it.
    if (stepped.landed && stepped.centre.y > result.centre.y + kStepGain &&
        stepped.Along(centre, along) > result.Along(centre, along) + kStepGain) {
      // Replaces touches and flags along with the centre, so contacts met only by the plain
      // attempt are not reported.
      result = std::move(stepped);
    }
  }

  transform.position = glm::vec3(result.centre - offset);
  flags_ = result.flags;
  const CollisionFlags flags = flags_;  // a listener may move the controller again
  double step = GetScene().clock.CurrentStep();
  // Measured between the stored float positions, so it matches what the object really moved,
  // rounding included.
  velocity_ = step > 0.0 ? glm::vec3(glm::dvec3(transform.position - before) / step) : glm::vec3(0.0f);
  stats_ = sweeper.Stats();

  // First contact of each collider, in order of contact.
  std::vector<Touch> hits;
  // Sliding can meet one collider several times: touches A, B, A leave A, B, with the data of A's
  // first contact.
  for (const Touch& touch : result.touches) {
    bool seen = std::any_of(hits.begin(), hits.end(), [&](const Touch& t) { return t.collider == touch.collider; });
    if (!seen) hits.push_back(touch);
  }
  if (!hits.empty()) {
    GameObject& object = Object();
    // A listener may add components: tell the ones there now.
    std::vector<ContactListener*> listeners;
    for (Component* component : object.Components()) {
      if (auto* listener = dynamic_cast<ContactListener*>(component)) listeners.push_back(listener);
    }
    for (const Touch& touch : hits) {
      for (ContactListener* listener : listeners) {
        // Checked before every call because the previous listener may have destroyed the object;
        // the remaining notifications are then dropped.
        if (object.IsDestroyed()) return flags;
        listener->OnControllerColliderHit(touch.hit);
      }
    }
  }
  return flags;
}

}  // namespace vox
