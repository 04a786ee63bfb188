#include "CommandAttack.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/ReplicationMessages.h"
#include "game/entities/Player.h"
#include "game/entities/RewardSpot.h"

namespace vox {

namespace {

const char* NameOf(int move) {
  static constexpr const char* kNames[] = {"reward_near", "reward_exact", "rise_fast"};
  return kNames[move];
}

}  // namespace

CommandAttack::CommandAttack(ScenarioContext context, Player& player, ObservedWorld world)
    : WorldScenario(context, player, world) {}

NetConnection* CommandAttack::Connection() const {
  NetworkManager* manager = NetworkManager::Of(player_.GetScene());
  return manager != nullptr ? manager->Client().Connection() : nullptr;
}

void CommandAttack::Begin(double now) {
  std::vector<NetworkIdentity*> seen;
  if (NetworkManager* manager = NetworkManager::Of(player_.GetScene())) {
    for (const auto& [netId, identity] : manager->ClientObjects().Objects()) seen.push_back(identity);
    // In net id order: the same round for the same view.
    std::sort(seen.begin(), seen.end(), [](auto* a, auto* b) { return a->netId < b->netId; });
  }
  calls_ = HostileCommandCalls(player_, seen);
  nextCall_ = 0;
  sent_ = 0;
  phase_ = Phase::Calls;
  nextAt_ = now;
}

void CommandAttack::Update(double now, float) {
  if (phase_ == Phase::Idle || now < nextAt_) return;
  switch (phase_) {
    case Phase::Calls: SendBatch(now); break;
    case Phase::Rise: StartMove(now); break;
    case Phase::Judge: Judge(now); break;
    default: break;
  }
}

void CommandAttack::SendBatch(double now) {
  NetConnection* connection = Connection();
  const size_t end = std::min(calls_.size(), nextCall_ + kCallsPerBatch);
  for (; nextCall_ < end && connection != nullptr; ++nextCall_) {
    const CommandCall& call = calls_[nextCall_];
    CommandMsg message;
    message.netId = call.netId;
    message.key = call.key;
    message.payload = call.arguments;
    for (int i = 0; i < kRepeats; ++i) sent_ += connection->Send(message, call.channel) ? 1 : 0;
  }
  nextAt_ = now + kCallSeconds;
  if (nextCall_ < calls_.size() && connection != nullptr) return;
  Event("attack", {{"kind", "commands"}, {"calls", sent_}, {"forms", calls_.size()}});
  calls_.clear();
  phase_ = Phase::Rise;
  move_ = Move::RewardNear;
  riseSteps_ = 0;
  corrected_ = false;
}

void CommandAttack::StartMove(double now) {
  glm::vec3& position = player_.Object().transform.position;
  // The client moves the transform only here: any other position is the server's correction.
  if (riseSteps_ > 0 && position != target_) corrected_ = true;
  switch (move_) {
    case Move::RiseFast:
      if (riseSteps_ < kRiseSteps) {
        target_ = position + glm::vec3(0.0f, kRiseStep, 0.0f);
        ++riseSteps_;
        nextAt_ = now + 0.1;
        position = target_;
        return;
      }
      break;
    case Move::RewardNear:
      target_ = kRewardSpot + glm::vec3(0.01f, 0.0f, 0.0f);
      // From within a move's reach the server rightly takes it: nothing to judge.
      if (glm::distance(position, target_) < kFarFromSpot) {
        move_ = Move::RewardExact;
        target_ = kRewardSpot;
      }
      break;
    default: target_ = kRewardSpot; break;
  }
  if (move_ != Move::RiseFast) position = target_;
  phase_ = Phase::Judge;
  nextAt_ = now + kJudgeSeconds;
}

void CommandAttack::Judge(double now) {
  if (player_.Object().transform.position != target_) corrected_ = true;
  Event("attack", {{"kind", "command_moves"}, {"move", NameOf(static_cast<int>(move_))}, {"corrected", corrected_}});
  move_ = static_cast<Move>(static_cast<int>(move_) + 1);
  corrected_ = false;
  riseSteps_ = 0;
  phase_ = move_ == Move::End ? Phase::Idle : Phase::Rise;
  nextAt_ = now;
}

}  // namespace vox
