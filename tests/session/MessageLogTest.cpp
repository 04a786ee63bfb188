// The message log (netShow): a state update names the fields that changed, from the field tables.
#include <string>

#include <gtest/gtest.h>

#include "game/entities/Player.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

// Switches netShow on, changes two fields of the server's player and pumps frames until one
// captured log line names both.
class MessageLogTest : public SessionFixture {
  void Tune(Tuning& tuning) override { tuning.Set("netShow", "true"); }
};

bool AnyLineHas(const test::LogCapture& log, const std::string& prefix, const std::string& part) {
  for (const std::string& line : log.Lines()) {
    // rfind with position 0 matches only at the line's start; part may sit anywhere in that same
    // line.
    if (line.rfind(prefix, 0) == 0 && line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(MessageLogTest, AStateUpdateNamesItsChangedFields) {
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return alice.Local() != nullptr; }));
  Player* player = PlayerObject("alice");
  ASSERT_NE(player, nullptr);
  player->SetToolbarSelection(3);
  player->SetHealth(player->health() - 1);
  // One line must hold both names, health first although it was set last; two separate updates
  // would not match.
  ASSERT_TRUE(PumpUntil([&] { return AnyLineHas(log_, "net: state of alice component ", "_health, toolbarSelection"); }));
}

}  // namespace
}  // namespace vox
