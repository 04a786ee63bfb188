#include "game/session/NetworkPosition.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/SyncFields.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"
#include "game/session/SolidCells.h"

namespace vox {

namespace {

constexpr float kSamePosition = 0.00001f;

}  // namespace

void NetworkPosition::Awake() {
  if (const Tuning* tuning = GetScene().tuning) limits = MoveLimits::FromTuning(*tuning);
}

void NetworkPosition::OnStartServer() {
  last = Object().transform.position;
  allowance_ = MoveAllowance(limits, tickRate, GetScene().clock.time);
  InvokeRepeating("Tick", tickRate, tickRate);
}

void NetworkPosition::OnStartLocalPlayer() {
  // A host's own player is the server's object itself: nothing to send.
  if (IsServer()) return;
  lastSent_ = Object().transform.position;
  InvokeRepeating("SendMove", tickRate, tickRate);
}

bool NetworkPosition::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<NetworkPosition> kHandlers{{"Tick", &NetworkPosition::Tick},
                                                       {"SendMove", &NetworkPosition::SendMove}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void NetworkPosition::Tick() {
  if (!IsServer()) {
    spdlog::warn("{}: NetworkPosition.Tick is server-only", Object().name);
    return;
  }
  glm::vec3 position = Object().transform.position;
  if (glm::distance(position, last) < kSamePosition) return;
  last = position;
  SetDirtyBit(kWholeStateDirty);
}

void NetworkPosition::SendMove() {
  if (!IsLocalPlayer() || IsServer()) return;
  glm::vec3& position = Object().transform.position;
  if (!IsFinite(position)) {
    // The server would refuse it and never answer with a correction, leaving the player nowhere:
    // put it back where the server last heard it was.
    spdlog::warn("{}: position ({}, {}, {}) is not finite; back to the last one sent", Object().name, position.x,
                 position.y, position.z);
    position = lastSent_;
    return;
  }
  if (glm::distance(position, lastSent_) < kSamePosition) {
    // Moves go unreliably, so the last one before the player stops may be lost, and no later
    // move would tell the server where it stands: that one goes again for a few ticks.
    if (repeatsLeft_ > 0) {
      --repeatsLeft_;
      CmdMove(lastSent_);
    }
    return;
  }
  lastSent_ = position;
  repeatsLeft_ = kRepeatsAfterStop;
  CmdMove(position);
}

void NetworkPosition::DoMove(glm::vec3 position) {
  const glm::vec3 from = Object().transform.position;
  const double now = GetScene().clock.time;
  // Debug, not a warning: a laggy client can have a move refused every tick, and a hostile one
  // thousands a second; the reason is only put into words when it is logged.
  auto refuse = [&](auto&& reason) {
    if (spdlog::should_log(spdlog::level::debug)) {
      NetConnection* owner = ConnectionToClient();
      spdlog::debug("{}: move from {} refused: {}; corrected to ({}, {}, {})", LogText(Object().name),
                    owner != nullptr ? owner->ToString() : std::string("no owner"), reason(), from.x, from.y, from.z);
    }
    SendCorrection();
  };
  // The step first: it is plain arithmetic, and only a plausible step (one near the server's
  // position) is worth looking up in the world.
  const MoveVerdict verdict = allowance_.Check(from, position, now);
  if (!verdict.accepted) {
    refuse([&] { return fmt::format("{} step {:.3f} > {:.3f}", verdict.direction, verdict.step, verdict.allowed); });
    return;
  }
  if (const std::optional<CellKey> solid = SolidCellUnderBody(position)) {
    refuse([&] {
      return fmt::format("body at ({}, {}, {}) inside the solid voxel at ({}, {}, {})", position.x, position.y,
                         position.z, solid->x, solid->y, solid->z);
    });
    return;
  }
  allowance_.Commit(verdict, now);
  Object().transform.position = position;
}

std::optional<CellKey> NetworkPosition::SolidCellUnderBody(glm::vec3 position) const {
  const Collider* body = nullptr;
  for (const Component* component : Object().Components()) {
    const auto* collider = dynamic_cast<const Collider*>(component);
    if (collider != nullptr && !collider->isTrigger) {
      body = collider;
      break;
    }
  }
  if (body == nullptr) return std::nullopt;  // nothing of it collides
  // Its capsule at the new position: across from the collider's centre offset (exact for a centre
  // on a face), up and down from its bounds where it is now, `solidTolerance` smaller on every
  // side. A body of another kind, or a capsule no wider than the tolerance, is its centre line.
  const Aabb bounds = body->Bounds();
  const glm::dvec3 to(position);
  const double here = Object().transform.position.y;
  const double tolerance = limits.solidTolerance;
  const double bottom = to.y + (static_cast<double>(bounds.min.y) - here) + tolerance;
  const double top = to.y + (static_cast<double>(bounds.max.y) - here) - tolerance;
  const auto* capsule = dynamic_cast<const CapsuleCollider*>(body);
  const double width = capsule != nullptr ? static_cast<double>(capsule->radius) - tolerance : 0.0;
  const double radius = std::clamp(width, 0.0, std::max((top - bottom) * 0.5, 0.0));
  const BodyCapsule capsuleThere{.x = to.x + static_cast<double>(body->center.x),
                                 .z = to.z + static_cast<double>(body->center.z),
                                 .bottom = bottom + radius,
                                 .top = top - radius,
                                 .radius = radius};
  return SolidCells(GetScene()).SolidCellIn(capsuleThere);
}

void NetworkPosition::ApplyCorrection(glm::vec3 position) {
  Object().transform.position = position;
  lastSent_ = position;
  repeatsLeft_ = 0;  // the server said where the player is
}

bool NetworkPosition::Teleport(glm::vec3 position) {
  if (!IsFinite(position)) {
    spdlog::error("{}: teleport to ({}, {}, {}) refused: not finite", Object().name, position.x, position.y,
                  position.z);
    return false;
  }
  if (IsClient() && !IsServer()) {
    spdlog::warn("{}: NetworkPosition.Teleport is server-only", Object().name);
    return false;
  }
  Object().transform.position = position;
  if (!IsServer()) return true;  // not spawned yet: the spawn starts the allowance from here
  allowance_.Reset(GetScene().clock.time);
  last = position;
  SetDirtyBit(kWholeStateDirty);
  SendCorrection();
  return true;
}

void NetworkPosition::SendCorrection() {
  if (ConnectionToClient() == nullptr) return;  // nobody owns it: nobody to tell
  Remote::Send<&NetworkPosition::ApplyCorrection>(*this, Object().transform.position);
}

bool NetworkPosition::OnSerialize(NetWriter& writer, bool) {
  Vec3Codec::Write(writer, Object().transform.position);
  return true;
}

void NetworkPosition::OnDeserialize(NetReader& reader, bool initialState) {
  glm::vec3 position;
  Vec3Codec::Read(reader, position);
  // The owner is ahead of the server's echo of its own moves; only the spawn's state counts.
  if (!initialState && IsLocalPlayer()) return;
  Object().transform.position = position;
}

}  // namespace vox
