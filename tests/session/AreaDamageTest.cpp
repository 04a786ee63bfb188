// Area damage among real player objects on a running server, with their real colliders.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "game/entities/Player.h"
#include "game/session/GameTemplates.h"

namespace vox {
namespace {

class AreaDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.templates = &GameTemplates();
    manager_ = &scene_.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager_->networkPort = 0;
    ASSERT_TRUE(manager_->StartServer());
  }
  Player& Spawn(const char* name, glm::vec3 position, int32_t health = 10) {
    GameObject* object = GameTemplates().Instantiate(scene_, GameTemplates().Find("Player")->assetId, position);
    object->name = name;
    manager_->ServerObjects().Spawn(*object);
    Player& player = *object->GetComponent<Player>();
    player.SetHealth(health);
    return player;
  }

  Scene scene_;
  NetworkManager* manager_ = nullptr;
};

TEST_F(AreaDamageTest, HitsTheTargetAndLivingNeighboursStrictlyInsideTheRadius) {
  Player& dealer = Spawn("dealer", {0.5f, 0, 0});
  Player& target = Spawn("target", {0, 0, 0});
  Player& neighbour = Spawn("neighbour", {1.0f, 0, 0});
  Player& edge = Spawn("edge", {0, 0, 2.0f});       // exactly at the radius: spared
  Player& dead = Spawn("dead", {0, 0, -1.0f}, 0);   // no health: spared
  Player& armoured = Spawn("armoured", {-1.0f, 0, 0});
  armoured.playerSync.baseDefense = 10;
  Player& blessed = Spawn("blessed", {0, 1.0f, 0});
  blessed.SetInvincible(true);

  std::set<Entity*> hit = dealer.DealDamageAt(target, 5, 2.0f);
  EXPECT_EQ(hit, (std::set<Entity*>{&target, &neighbour, &armoured, &blessed}));
  EXPECT_EQ(target.health(), 10 - 4);     // 5 minus defense 1
  EXPECT_EQ(neighbour.health(), 6);
  EXPECT_EQ(armoured.health(), 9);        // at least 1, whatever the defense
  EXPECT_EQ(blessed.health(), 10);        // invincible: 0
  EXPECT_EQ(dealer.health(), 10);         // never the one dealing it
  EXPECT_EQ(edge.health(), 10);
  EXPECT_EQ(dead.health(), 0);

  // A target at 0 health is still in the set; the dealer is hit when it is the target itself.
  std::set<Entity*> self = dealer.DealDamageAt(dealer, 3, 0.1f);
  EXPECT_EQ(self, (std::set<Entity*>{&dealer}));
  EXPECT_EQ(dealer.health(), 8);
  EXPECT_EQ(dealer.DealDamageAt(dead, 3, 0.1f), (std::set<Entity*>{&dead}));
}

}  // namespace
}  // namespace vox
