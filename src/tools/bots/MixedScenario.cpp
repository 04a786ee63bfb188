#include "MixedScenario.h"

#include <array>
#include <utility>

#include "BuildScenario.h"
#include "CraftScenario.h"
#include "MineScenario.h"
#include "WalkScenario.h"

namespace vox {

namespace {

enum class Activity { Walk, Mine, Build, Craft, Chat };

struct Turn {
  Activity activity;
  const char* name;
  double minSeconds;
  double maxSeconds;
};

constexpr std::array<Turn, 5> kTurns{{
    {Activity::Walk, "walk", 3.0, 6.0},
    {Activity::Mine, "mine", 4.0, 8.0},
    {Activity::Build, "build", 3.0, 6.0},
    {Activity::Craft, "craft", 10.0, 16.0},
    {Activity::Chat, "chat", 2.0, 4.0},
}};

}  // namespace

MixedScenario::MixedScenario(ScenarioContext context, Player& player, ObservedWorld world,
                             std::function<void()> sayLine)
    : WorldScenario(context, player, world), sayLine_(std::move(sayLine)) {}

void MixedScenario::NextTurn(double now) {
  if (activity_) activity_->Stop();
  const Turn& turn = kTurns[std::uniform_int_distribution<size_t>(0, kTurns.size() - 1)(context_.random)];
  switch (turn.activity) {
    case Activity::Mine: activity_ = std::make_unique<MineScenario>(context_, player_, world_); break;
    case Activity::Build: activity_ = std::make_unique<BuildScenario>(context_, player_, world_); break;
    case Activity::Craft: activity_ = std::make_unique<CraftScenario>(context_, player_, world_); break;
    default: activity_ = std::make_unique<WalkScenario>(context_, player_, world_); break;
  }
  settles_ = turn.activity == Activity::Build;
  settler_ = Walker{};  // the other activities' walkers moved the player meanwhile
  turnEnd_ = now + std::uniform_real_distribution<double>(turn.minSeconds, turn.maxSeconds)(context_.random);
  Event("turn", {{"activity", turn.name}});
  if (turn.activity == Activity::Chat && sayLine_) sayLine_();
}

void MixedScenario::Update(double now, float dt) {
  if (now >= turnEnd_) NextTurn(now);
  if (settles_) settler_.Advance(player_, world_, glm::vec2(0.0f), now, dt);
  activity_->Update(now, dt);
}

void MixedScenario::OnObjectSpawned(NetworkIdentity& identity) {
  if (activity_) activity_->OnObjectSpawned(identity);
}

void MixedScenario::OnObjectDestroyed(NetworkIdentity& identity) {
  if (activity_) activity_->OnObjectDestroyed(identity);
}

void MixedScenario::OnInventoryChanged() {
  if (activity_) activity_->OnInventoryChanged();
}

void MixedScenario::Stop() {
  if (activity_) activity_->Stop();
}

}  // namespace vox
