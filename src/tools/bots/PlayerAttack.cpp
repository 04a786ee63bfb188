#include "PlayerAttack.h"

namespace vox {

PlayerAttack::PlayerAttack(ScenarioContext context, Player& player, ObservedWorld world, double now)
    : WorldScenario(context, player, world),
      sink_(context, player, world, now),
      commands_(context, player, world),
      commandsAt_(now + kSinkSeconds) {}

void PlayerAttack::Update(double now, float dt) {
  if (!commands_.Finished()) {
    commands_.Update(now, dt);
    if (commands_.Finished()) commandsAt_ = now + kSinkSeconds;
    return;
  }
  if (now >= commandsAt_ && sink_.Resting()) {
    commands_.Begin(now);
    return;
  }
  sink_.Update(now, dt);
}

}  // namespace vox
