#include "game/session/MoveAllowance.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Tuning.h"

namespace vox {

namespace {

// A limit read from the tuning values; a negative or non-finite one (from --set) would refuse
// every move or none, so it keeps the built-in value instead.
void ReadLimit(const Tuning& tuning, const char* field, float& value) {
  const std::string key = std::string("NetworkPosition.") + field;
  float read = tuning.GetFloat(key);
  if (!std::isfinite(read) || read < 0.0f) {
    spdlog::error("{} must be a finite number of at least 0, not {}; using {}", key, read, value);
    return;
  }
  value = read;
}

}  // namespace

MoveLimits MoveLimits::FromTuning(const Tuning& tuning) {
  MoveLimits limits;
  ReadLimit(tuning, "maxRunSpeed", limits.maxRunSpeed);
  ReadLimit(tuning, "maxFallSpeed", limits.maxFallSpeed);
  ReadLimit(tuning, "maxRise", limits.maxRise);
  ReadLimit(tuning, "maxRiseSpeed", limits.maxRiseSpeed);
  ReadLimit(tuning, "slack", limits.slack);
  ReadLimit(tuning, "maxMoveInterval", limits.maxMoveInterval);
  ReadLimit(tuning, "solidTolerance", limits.solidTolerance);
  return limits;
}

MoveAllowance::MoveAllowance(const MoveLimits& limits, float moveInterval, double now)
    : limits_(limits), moveInterval_(moveInterval) {
  Reset(now);
}

void MoveAllowance::Reset(double now) {
  lastAccepted_ = now;
  horizontalBudget_ = limits_.slack;
  fallBudget_ = limits_.slack;
  riseBudget_ = limits_.slack;
}

MoveVerdict MoveAllowance::Check(glm::vec3 from, glm::vec3 to, double now) const {
  if (to == kRewardSpot) {
    MoveVerdict fresh;
    for (float& budget : fresh.budgetsLeft) budget = limits_.slack;
    return fresh;
  }
  const float dt = static_cast<float>(std::clamp(now - lastAccepted_, 0.0, static_cast<double>(limits_.maxMoveInterval)));
  const float horizontal = std::hypot(to.x - from.x, to.z - from.z);
  const float dy = to.y - from.y;
  const float fall = dy < 0.0f ? -dy : 0.0f;
  const float rise = dy > 0.0f ? dy : 0.0f;
  // A jump's height per move interval, at most one jump per move however long the pause.
  const float riseShare = moveInterval_ > 0.0f ? std::min(1.0f, dt / moveInterval_) : 1.0f;
  // A held rise button's speed over the time since the last move, but no more than two move
  // intervals of it: a late move still carries its rise, a pause does not earn a flight.
  const float riseSpeedTime = moveInterval_ > 0.0f ? std::min(dt, 2.0f * moveInterval_) : dt;

  struct Direction {
    std::string_view name;
    float step;
    float earned;
    float budget;
  };
  const Direction directions[] = {
      {"horizontal", horizontal, limits_.maxRunSpeed * dt, horizontalBudget_},
      {"fall", fall, limits_.maxFallSpeed * dt, fallBudget_},
      {"rise", rise, std::max(limits_.maxRise * riseShare, limits_.maxRiseSpeed * riseSpeedTime), riseBudget_},
  };
  // Each step may use the limit earned since the last accepted move plus its budget; what is left
  // refills the budget.
  MoveVerdict verdict;
  for (size_t i = 0; i < std::size(directions); ++i) {
    const Direction& d = directions[i];
    const float left = d.earned + d.budget - d.step;
    // Written so that a NaN step (never >= 0) is refused too.
    if (!(left >= 0.0f)) return MoveVerdict{false, d.name, d.step, d.earned + d.budget};
    verdict.budgetsLeft[i] = std::min(limits_.slack, left);
  }
  return verdict;
}

void MoveAllowance::Commit(const MoveVerdict& verdict, double now) {
  if (!verdict.accepted) return;
  horizontalBudget_ = verdict.budgetsLeft[0];
  fallBudget_ = verdict.budgetsLeft[1];
  riseBudget_ = verdict.budgetsLeft[2];
  lastAccepted_ = now;
}

MoveVerdict MoveAllowance::Judge(glm::vec3 from, glm::vec3 to, double now) {
  MoveVerdict verdict = Check(from, to, now);
  Commit(verdict, now);
  return verdict;
}

}  // namespace vox
