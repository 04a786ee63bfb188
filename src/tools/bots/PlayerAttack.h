#pragma once
// What the hostile bot does with its own player: moves into solid voxels (SinkScenario) for
// kSinkSeconds, then, once the sinking rests, one round of hostile commands (CommandAttack), and
// again, for as long as the player lives.
#include "CommandAttack.h"
#include "SinkScenario.h"

namespace vox {

class PlayerAttack : public WorldScenario {
 public:
  static constexpr double kSinkSeconds = 10.0;

  PlayerAttack(ScenarioContext context, Player& player, ObservedWorld world, double now);
  void Update(double now, float dt) override;

 private:
  SinkScenario sink_;
  CommandAttack commands_;
  double commandsAt_;
};

}  // namespace vox
