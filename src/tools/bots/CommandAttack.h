#pragma once
// The hostile bot's commands through its own logged-in session: every command of the game, sent
// as a hostile client would, in rounds. A round sends the calls (HostileCommandCalls) in batches of
// kCallsPerBatch, each call kRepeats times in a row, then makes the touch-height moves through the player's transform
// (as SinkScenario does, so the game's own NetworkPosition sends them) and judges each:
//   reward_near   a move to a point 0.01 off the reward spot (kRewardSpot), made only from
//                 kFarFromSpot or farther (near the spawn, far below it; later rounds start from
//                 near the spot, where the move is within reach and rightly taken)
//   reward_exact  a move to exactly the reward spot, which the server takes from anywhere
//   rise_fast     kRiseSteps steps of kRiseStep up, one per move interval: faster than the
//                 server's maxRiseSpeed, so it keeps to that speed (refusing some steps)
// One "attack" line each, `kind` "command_moves" with `move` and `corrected` (the server put the
// player elsewhere), and one line `kind` "commands" with `calls` (commands sent) and `forms`
// (distinct ones) per round. The server is expected to refuse every call but the few
// well-formed ones and to keep the session.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "CommandAttackCalls.h"
#include "WorldScenario.h"

namespace vox {

class NetConnection;

class CommandAttack : public WorldScenario {
 public:
  static constexpr double kCallSeconds = 0.05;  // between two batches of calls
  static constexpr size_t kCallsPerBatch = 32;
  static constexpr int kRepeats = 3;           // each call this many times in a row
  static constexpr double kJudgeSeconds = 0.6;
  static constexpr float kRiseStep = 8.0f;     // per move interval of 0.1 s: 80 units/s
  static constexpr int kRiseSteps = 8;
  static constexpr float kFarFromSpot = 20.0f;

  CommandAttack(ScenarioContext context, Player& player, ObservedWorld world);
  // Starts a round (the calls are made against what the client sees now).
  void Begin(double now);
  void Update(double now, float dt) override;
  // The round is over (or none began).
  bool Finished() const { return phase_ == Phase::Idle; }

 private:
  enum class Phase { Idle, Calls, Rise, Judge };
  enum class Move { RewardNear, RewardExact, RiseFast, End };
  void SendBatch(double now);
  void StartMove(double now);
  void Judge(double now);
  NetConnection* Connection() const;

  Phase phase_ = Phase::Idle;
  std::vector<CommandCall> calls_;
  size_t nextCall_ = 0;
  int sent_ = 0;
  double nextAt_ = 0.0;
  Move move_ = Move::RiseFast;
  int riseSteps_ = 0;
  bool corrected_ = false;
  glm::vec3 target_{0.0f};
};

}  // namespace vox
