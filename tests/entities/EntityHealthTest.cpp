// Health of an entity, through the only concrete kind (the player): the clamp on write, the read
// against the current maximum, the recovery tick and its timer, the percentage and revival.
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entities/PlayerFixture.h"

namespace vox::test {
namespace {

using EntityHealthTest = PlayerFixture;

// DirtyBits() is compared as a whole with this value, so a health write that marked some other
// field as well would fail too.
constexpr uint32_t kHealthBit = 16;

TEST_F(EntityHealthTest, WritesAreClampedAndMarkedOnlyWhenTheValueChanges) {
  struct Case {
    int32_t stored, written, expected;
  };
  const std::vector<Case> cases = {
      {5, 7, 7},   {5, 11, 10},      {5, -1, 0},       {5, 0, 0},  {5, INT_MAX, 10},
      {5, INT_MIN, 0}, {5, 5, 5},    {10, 12, 10},     {0, -3, 0}, {10, 10, 10},
  };
  // The expected values below are clamps to 0..10, so the table holds only while the fixture's
  // maximum is 10.
  ASSERT_EQ(player_->healthMax(), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " <- " + std::to_string(c.written));
    player_->SetHealth(c.stored);
    // The set-up write marks the field as well; the bits are cleared so that only the second write
    // counts.
    player_->ClearAllDirtyBits();
    player_->SetHealth(c.written);
    // Both the stored field and the read are checked, because the read clamps by itself: a raw 11
    // in storage would still read as 10.
    EXPECT_EQ(player_->sync._health, c.expected);
    EXPECT_EQ(player_->health(), c.expected);
    // The clamped value is what is compared with the old one: 12 written over 10 becomes 10 again
    // and marks nothing, while 11 over 5 becomes 10 and marks the bit.
    EXPECT_EQ(player_->DirtyBits(), c.expected != c.stored ? kHealthBit : 0u);
  }
}

TEST_F(EntityHealthTest, ReadingUsesTheCurrentMaximum) {
  player_->SetHealth(10);
  // Lowering the maximum cuts the read from 10 to 4 but leaves the stored 10, so raising it to 12
  // brings the 10 back.
  player_->baseHealthMax = 4;
  EXPECT_EQ(player_->health(), 4);
  EXPECT_EQ(player_->sync._health, 10);
  player_->baseHealthMax = 12;
  EXPECT_EQ(player_->health(), 10);
}

// Recover is called directly here, without the timer. A rate of -2 at health 1 gives -1, which is
// held at 0, and 5 + INT_MAX does not fit an int32_t, yet has to end at the maximum.
TEST_F(EntityHealthTest, ARecoveryTickHealsTheLivingOnly) {
  struct Case {
    const char* name;
    int32_t health;
    int32_t rate;
    bool recovery;
    bool enabled;
    int32_t after;
  };
  const std::vector<Case> cases = {
      {"at 1 heals by the rate", 1, 1, true, true, 2},
      {"a larger rate", 4, 3, true, true, 7},
      {"stops at healthMax", 9, 3, true, true, 10},
      {"at healthMax stays", 10, 1, true, true, 10},
      {"the dead do not heal", 0, 1, true, true, 0},
      {"the dead do not heal at any rate", 0, 50, true, true, 0},
      {"recovery switched off", 5, 1, false, true, 5},
      {"component disabled", 5, 1, true, false, 5},
      {"a negative rate drains down to 0", 1, -2, true, true, 0},
      {"a huge rate fills health, never wraps", 5, INT_MAX, true, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->SetHealth(c.health);
    player_->sync.healthRecoveryRate = c.rate;
    player_->sync.healthRecovery = c.recovery;
    player_->SetEnabled(c.enabled);
    player_->Recover();
    EXPECT_EQ(player_->health(), c.after);
    // The player is shared by the rows, so a disabled row must not leave the component off.
    player_->SetEnabled(true);
  }
}

TEST_F(EntityHealthTest, TheTimerHealsOncePerSecondFromOneSecondAfterSpawn) {
  // Time runs on from call to call, so the times noted below are totals since the start. A quarter
  // second is exact in binary, so the frames add up to whole seconds without rounding.
  auto healthAfterFrames = [&](int frames) {
    for (int i = 0; i < frames; ++i) scene_.RunFrame(0.25);
    return player_->health();
  };
  player_->SetHealth(1);
  EXPECT_EQ(healthAfterFrames(3), 1);   // 0.75 s
  EXPECT_EQ(healthAfterFrames(1), 2);   // 1 s
  EXPECT_EQ(healthAfterFrames(8), 4);   // 3 s
  // Ticks at 1, 2 and 3 s took health from 1 to 4; ten more would make 14, and the maximum stops
  // it at 10.
  EXPECT_EQ(healthAfterFrames(40), 10);  // 13 s: full, and no further

  player_->SetHealth(0);
  EXPECT_EQ(healthAfterFrames(12), 0);
}

TEST_F(EntityHealthTest, ASpawnWithoutHealthStartsDead) {
  for (int32_t health : {0, 1}) {
    GameObject& object = scene_.CreateObject("Other");
    object.AddComponent<NetworkIdentity>();
    Player& other = object.AddComponent<Player>();
    // Written straight to the field before the spawn, because Spawn picks the first state from it.
    other.sync._health = health;
    manager_->ServerObjects().Spawn(object);
    EXPECT_EQ(other.state(), health == 0 ? "DEAD" : "IDLE") << health;
    // The timer runs for the dead as well; Recover itself passes them over.
    EXPECT_TRUE(other.IsInvoking("Recover"));
  }
}

TEST_F(EntityHealthTest, HealthPercentIsAFractionAndZeroWithoutMaximum) {
  struct Case {
    int32_t healthMax, stored;
    float percent;
  };
  const std::vector<Case> cases = {
      {10, 5, 0.5f}, {10, 10, 1.0f}, {10, 0, 0.0f}, {4, 10, 1.0f}, {8, 2, 0.25f}, {0, 0, 0.0f}, {0, 7, 0.0f}, {-5, 3, 0.0f},
  };
  for (const Case& c : cases) {
    // Bypasses SetHealth so that a stored value above the maximum can be set up: 10 with a maximum
    // of 4 reads as 4 and gives 1.0. A maximum of 0 or less gives 0 instead of a division.
    player_->sync._health = c.stored;
    player_->baseHealthMax = c.healthMax;
    EXPECT_EQ(player_->HealthPercent(), c.percent) << c.healthMax << " / " << c.stored;
  }
}

// Halves go to the even neighbour: 10 x 0.25 = 2.5 gives 2 and 10 x 0.75 = 7.5 gives 8. Products
// beyond the range, such as 1e11, are clamped, and a percentage that is not finite leaves health
// at its old 3.
TEST_F(EntityHealthTest, ReviveRoundsHalvesToEvenAndClamps) {
  struct Case {
    int32_t healthMax;
    float percentage;
    int32_t health;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {10, 0.5f, 5},  {10, 0.25f, 2},  {10, 0.75f, 8},   {2, 0.25f, 0},     {2, 0.75f, 2},
      {10, 1.0f, 10}, {10, 0.0f, 0},   {10, 1.5f, 10},   {10, -0.5f, 0},    {10, -0.25f, 0},
      {10, 1e10f, 10}, {10, -1e10f, 0}, {10, nan, 3},    {10, inf, 3},      {10, -inf, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.healthMax) + " x " + std::to_string(c.percentage));
    player_->baseHealthMax = c.healthMax;
    player_->SetHealth(3);
    player_->SetState("DEAD");
    player_->Revive(c.percentage);
    EXPECT_EQ(player_->health(), c.health);
    EXPECT_EQ(player_->state(), "DEAD") << "revival leaves the state alone";
  }
}

// The player is not spawned, so no server runs it. SetHealth still works there; a Recover that ran
// would give 4 and a Revive would fill health, so the 3 shows that neither did.
TEST(EntityOnAClientTest, ServerOnlyOperationsWarnAndDoNothing) {
  ItemTemplate::LoadForTesting(Catalogue());
  LogCapture log;
  Scene scene;
  Player& player = UnspawnedPlayer(scene);
  player.SetHealth(3);
  player.Recover();
  player.Revive(1.0f);
  EXPECT_EQ(player.health(), 3);
  EXPECT_EQ(log.Count("Player: Recover is server-only"), 1u);
  EXPECT_EQ(log.Count("Player: Revive is server-only"), 1u);
}

}  // namespace
}  // namespace vox::test
