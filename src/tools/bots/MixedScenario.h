#pragma once
// Scenario mixed: the bot takes turns at the other scenarios' activities, picked at random for a
// few seconds each: walking, mining, building, crafting (which mines until it can craft, so its
// turns are longer) and chatting (one line at the start of the turn, then walking about). A
// building turn does not walk, so the bot's own walker keeps its player on the ground then (a
// player that starts above the surface comes down whatever it does first). Each
// turn gets a fresh activity, and the one it ends is stopped so no button stays held. Prints
// `turn` with the activity's name as a turn starts.
#include <functional>
#include <memory>

#include "Walker.h"
#include "WorldScenario.h"

namespace vox {

class MixedScenario : public WorldScenario {
 public:
  // `sayLine` types one chat line as the bot's chat scenario would.
  MixedScenario(ScenarioContext context, Player& player, ObservedWorld world, std::function<void()> sayLine);
  void Update(double now, float dt) override;
  void OnObjectSpawned(NetworkIdentity& identity) override;
  void OnObjectDestroyed(NetworkIdentity& identity) override;
  void OnInventoryChanged() override;
  void Stop() override;

 private:
  void NextTurn(double now);

  std::function<void()> sayLine_;
  std::unique_ptr<WorldScenario> activity_;
  bool settles_ = false;  // the activity does not move the player
  Walker settler_;
  double turnEnd_ = -1.0;
};

}  // namespace vox
