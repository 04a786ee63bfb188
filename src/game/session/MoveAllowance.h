#pragma once
// The server's test of a move its owner's client reports: is the step from the server's position
// to the reported one plausible for the time since the last accepted move?
//
// Each of three directions has a limit that grows with time: horizontal distance maxRunSpeed per
// second, falling maxFallSpeed per second, rising the larger of maxRise per move interval (a jump,
// never more than maxRise in one move) and maxRiseSpeed per second (the touch controls' rise
// button, whose speed grows while held and carries over to the next press; never more than two
// move intervals' worth in one move). On top of that each direction has a slack of up to `slack` units
// for timing jitter (a move that arrives late, then one that arrives early). The slack is a budget,
// not a free step per move: what a move uses beyond its limit comes out of it, and it fills up
// again while moves stay under their limits. So a client that sends moves more often than it
// should gains nothing: over any stretch of time it covers at most the limit for that time plus
// one slack. The time a move may claim is capped at maxMoveInterval, so a client that paused (or
// held its moves back) cannot jump far in one move.
//
// One move is allowed whatever its length: a move that ends exactly at kRewardSpot, where the
// phone's ad handler puts the player. It starts the budgets afresh, as a teleport does. Whether
// that spot is free of solid voxels is the caller's test, as for every move.
//
// Pure arithmetic on server time; the caller keeps the position and sends corrections. A caller
// with tests of its own (where the move ends) asks Check first and Commits only a move that
// passes them all, so a move refused for any reason changes nothing here.
#include <string_view>

#include <glm/vec3.hpp>

#include "game/entities/RewardSpot.h"

namespace vox {

class Tuning;

struct MoveLimits {
  float maxRunSpeed = 8.0f;      // horizontal units per second
  float maxFallSpeed = 55.0f;    // downward units per second
  float maxRise = 2.0f;          // upward units per move interval
  float maxRiseSpeed = 64.0f;    // upward units per second
  float slack = 1.0f;            // jitter budget of each direction, in units
  float maxMoveInterval = 1.0f;  // the most time one move may claim, in seconds
  // How far the ends of a body may reach into a solid voxel (float error at a face), in units.
  // Not a limit of the step: NetworkPosition tests where the move ends with it.
  float solidTolerance = 0.05f;

  // The "NetworkPosition" values of the tuning file.
  static MoveLimits FromTuning(const Tuning& tuning);
};

struct MoveVerdict {
  bool accepted = true;
  std::string_view direction;  // of the first limit broken: "horizontal", "fall" or "rise"
  float step = 0.0f;           // the step in that direction
  float allowed = 0.0f;        // what that direction allowed
  // Accepted: what the budgets of horizontal, fall and rise become when the move is committed.
  float budgetsLeft[3] = {0.0f, 0.0f, 0.0f};
};

class MoveAllowance {
 public:
  MoveAllowance() : MoveAllowance(MoveLimits{}, 0.1f, 0.0) {}
  // moveInterval: how often the owner sends its position (the rise limit is per interval).
  MoveAllowance(const MoveLimits& limits, float moveInterval, double now);

  // Judges the step from -> to at server time `now`, changing nothing. A non-finite `to` is
  // refused (every comparison with it fails).
  MoveVerdict Check(glm::vec3 from, glm::vec3 to, double now) const;
  // Takes an accepted verdict of Check at the same `now`: its step spends the budgets and `now`
  // becomes the reference time of the next move. A refused verdict changes nothing.
  void Commit(const MoveVerdict& verdict, double now);
  // Check, then Commit.
  MoveVerdict Judge(glm::vec3 from, glm::vec3 to, double now);

  // A move the server made itself (spawn, teleport): the time counts from now, budgets full.
  void Reset(double now);

 private:
  MoveLimits limits_;
  float moveInterval_ = 0.1f;
  double lastAccepted_ = 0.0;
  float horizontalBudget_ = 0.0f;
  float fallBudget_ = 0.0f;
  float riseBudget_ = 0.0f;
};

}  // namespace vox
