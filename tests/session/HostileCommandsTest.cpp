// Every command of the game in its hostile forms (the hostile bots' CommandAttackCalls), sent by
// a logged-in client at its own player and at another player in sight, over real ENet: the
// server keeps both sessions, changes nothing of the other player's slots, selection or place
// (its health recovers on its own), makes no item out of nothing and keeps the sender at a
// finite place.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandAttackCalls.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetConnection.h"
#include "engine/net/ReplicationMessages.h"
#include "game/entities/Player.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

// Units of each item a player holds anywhere: inventory, equipment and crafting slots.
std::map<std::string, int64_t> ItemTotals(const Player& player) {
  std::map<std::string, int64_t> totals;
  for (const SyncListItem* list : {&player.inventory(), &player.equipment(), &player.craftingItems()}) {
    for (const Item& item : *list) {
      if (item.valid) totals[item.name] += item.amount;
    }
  }
  return totals;
}

struct PlayerState {
  std::vector<Item> inventory, equipment, crafting;
  glm::vec3 position;
  int32_t toolbar;
};

PlayerState StateOf(Player& player) {
  return {{player.inventory().begin(), player.inventory().end()},
          {player.equipment().begin(), player.equipment().end()},
          {player.craftingItems().begin(), player.craftingItems().end()},
          player.Object().transform.position,
          player.playerSync.toolbarSelection};
}

class HostileCommandsTest : public SessionFixture {};

TEST_F(HostileCommandsTest, EveryHostileCommandLeavesOthersAloneAndMakesNothing) {
  Peer& ann = Client("Ann");
  Peer& bea = Client("Bea");
  ASSERT_TRUE(PumpUntil([&] { return ann.Local() != nullptr && bea.Local() != nullptr; }));
  const uint32_t beaId = bea.session->ClientObjects().LocalPlayer()->netId;
  ASSERT_TRUE(PumpUntil([&] { return ann.Copy(beaId) != nullptr; }));
  PumpFor(20);
  Player* annServer = PlayerObject("Ann");
  Player* beaServer = PlayerObject("Bea");
  ASSERT_NE(annServer, nullptr);
  ASSERT_NE(beaServer, nullptr);
  const PlayerState beaBefore = StateOf(*beaServer);
  const std::map<std::string, int64_t> annBefore = ItemTotals(*annServer);

  std::vector<NetworkIdentity*> seen;
  for (const auto& [netId, identity] : ann.session->ClientObjects().Objects()) seen.push_back(identity);
  const std::vector<CommandCall> calls = HostileCommandCalls(*ann.Local()->GetComponent<Player>(), seen);
  ASSERT_GT(calls.size(), 100u);
  NetConnection* connection = ann.session->Client().Connection();
  ASSERT_NE(connection, nullptr);
  for (size_t i = 0; i < calls.size(); ++i) {
    CommandMsg message;
    message.netId = calls[i].netId;
    message.key = calls[i].key;
    message.payload = calls[i].arguments;
    // Twice, reliably: every call must reach the server, and a repeat must find it unchanged.
    connection->Send(message, kChannelReliable);
    connection->Send(message, kChannelReliable);
    if (i % 16 == 15) Frame();
  }
  PumpFor(100);

  ASSERT_EQ(PlayerObject("Ann"), annServer) << "the sender's session ended";
  ASSERT_EQ(PlayerObject("Bea"), beaServer) << "the other player's session ended";
  const PlayerState beaAfter = StateOf(*beaServer);
  EXPECT_EQ(beaAfter.inventory, beaBefore.inventory);
  EXPECT_EQ(beaAfter.equipment, beaBefore.equipment);
  EXPECT_EQ(beaAfter.crafting, beaBefore.crafting);
  EXPECT_EQ(beaAfter.toolbar, beaBefore.toolbar);
  EXPECT_TRUE(beaAfter.position == beaBefore.position) << "another player was moved";
  for (const auto& [name, amount] : ItemTotals(*annServer)) {
    EXPECT_LE(amount, annBefore.count(name) ? annBefore.at(name) : 0) << name << " made out of nothing";
  }
  const glm::vec3 at = annServer->Object().transform.position;
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_NE(ann.Local(), nullptr);
  EXPECT_NE(bea.Local(), nullptr);
}

}  // namespace
}  // namespace vox
