// The player's position coming from its owner: the server's plausibility rule on its own, then
// owners, observers and the server over real UDP on 127.0.0.1.
//
// Index:
//   [SECTION] the rule
//   [SECTION] over the network
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ReplicationMessages.h"
#include "game/session/MoveAllowance.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/NetworkPosition.h"
#include "game/session/SessionScene.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"
#include "session/SessionFixture.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Pump.h"

namespace vox {
namespace {

// [SECTION] the rule

TEST(MoveAllowance, SingleStepsFromRest) {
  struct Case {
    const char* name;
    glm::vec3 step;
    double dt;
    bool accepted;
    const char* direction;  // of the refusal
  };
  // Limits of the tuning file: run 8/s, fall 55/s, rise 2 per 0.1 s move or 64/s over at most two
  // moves' time, slack 1, at most 1 s.
  const Case cases[] = {
      {"walk", {0.4f, 0, 0}, 0.1, true, ""},
      {"run with jitter", {0, 0, -1.7f}, 0.1, true, ""},
      {"too fast", {2.0f, 0, 0}, 0.1, false, "horizontal"},
      {"too fast diagonally, each axis alone would pass", {1.5f, 0, 1.5f}, 0.1, false, "horizontal"},
      {"fall", {0, -6.0f, 0}, 0.1, true, ""},
      {"falling faster than terminal speed", {0, -7.0f, 0}, 0.1, false, "fall"},
      {"jump", {0.3f, 2.5f, 0}, 0.1, true, ""},
      {"too high", {0, 8.0f, 0}, 0.1, false, "rise"},
      {"a long pause earns two move intervals of rising, not ten", {0, 15.0f, 0}, 1.0, false, "rise"},
      {"running while falling: each direction on its own", {1.5f, -6.0f, 0}, 0.1, true, ""},
      {"paused client: capped at one second", {8.5f, 0, 0}, 5.0, true, ""},
      {"paused client cannot teleport", {12.0f, 0, 0}, 5.0, false, "horizontal"},
      {"NaN", {std::nanf(""), 0, 0}, 0.1, false, "horizontal"},
      {"infinity", {0, std::numeric_limits<float>::infinity(), 0}, 0.1, false, "rise"},
  };
  const glm::vec3 from{10.0f, 20.0f, 30.0f};
  for (const Case& c : cases) {
    MoveAllowance allowance(MoveLimits{}, 0.1f, 100.0);
    MoveVerdict verdict = allowance.Judge(from, from + c.step, 100.0 + c.dt);
    EXPECT_EQ(verdict.accepted, c.accepted) << c.name << ": step " << verdict.step << " allowed " << verdict.allowed;
    EXPECT_EQ(verdict.direction, c.direction) << c.name;
  }
}

// The touch controls' rise button lifts at a speed that grows 10 units per second while held and
// starts each press where the last one ended: after n whole presses of 50 units it is sqrt(1000 n)
// (31.6, 44.7, 54.8, 63.2, then 70.7). Moves every 0.1 s at those speeds, and the ad handler's move
// to the reward spot from anywhere.
TEST(MoveAllowance, TheRiseButtonAndTheRewardSpot) {
  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    double dt;
    bool accepted;
  };
  const glm::vec3 at{3.0f, 30.0f, 4.0f};
  auto up = [&](float speed, double dt) { return at + glm::vec3(0.0f, speed * static_cast<float>(dt), 0.0f); };
  const Case cases[] = {
      {"first press at its top speed", at, up(31.7f, 0.1), 0.1, true},
      {"fourth press at its top speed", at, up(63.3f, 0.1), 0.1, true},
      {"fourth press, a move late by half an interval", at, up(63.3f, 0.15), 0.15, true},
      {"fifth press at its top speed: corrected", at, up(80.0f, 0.1), 0.1, false},
      {"a pause does not earn a flight", at, up(64.0f, 1.0), 1.0, false},
      {"the reward spot from far away", glm::vec3(300.0f, 25.0f, -200.0f), kRewardSpot, 0.1, true},
      {"the reward spot at once", glm::vec3(-50.0f, 80.0f, 10.0f), kRewardSpot, 0.0, true},
      {"next to the reward spot is an ordinary move", glm::vec3(300.0f, 25.0f, -200.0f),
       kRewardSpot + glm::vec3(0.0f, 0.01f, 0.0f), 0.1, false},
  };
  for (const Case& c : cases) {
    MoveAllowance allowance(MoveLimits{}, 0.1f, 100.0);
    const MoveVerdict verdict = allowance.Judge(c.from, c.to, 100.0 + c.dt);
    EXPECT_EQ(verdict.accepted, c.accepted) << c.name << ": " << verdict.direction << " step " << verdict.step
                                            << " allowed " << verdict.allowed;
  }
  // The reward spot starts afresh: the next move is judged from there with full budgets.
  MoveAllowance allowance(MoveLimits{}, 0.1f, 0.0);
  ASSERT_TRUE(allowance.Judge(glm::vec3(500.0f, 30.0f, 0.0f), kRewardSpot, 0.1).accepted);
  EXPECT_TRUE(allowance.Judge(kRewardSpot, kRewardSpot + glm::vec3(1.7f, 0.0f, 0.0f), 0.2).accepted);
  EXPECT_FALSE(allowance.Judge(kRewardSpot, kRewardSpot + glm::vec3(30.0f, 0.0f, 0.0f), 0.3).accepted);
}

TEST(MoveAllowance, SlackIsABudgetNotAFreeStepPerMove) {
  const MoveLimits limits;
  // Running at full speed for three seconds, moves arriving 0.05 s early and late in turn: the
  // slack absorbs the jitter and refills.
  MoveAllowance steady(limits, 0.1f, 0.0);
  glm::vec3 at{0.0f};
  double now = 0.0;
  for (int i = 0; i < 30; ++i) {
    now += i % 2 == 0 ? 0.15 : 0.05;
    glm::vec3 next = at + glm::vec3(0.8f, 0, 0);
    ASSERT_TRUE(steady.Judge(at, next, now).accepted) << "move " << i;
    at = next;
  }

  // Many moves at one instant: they share one slack instead of each getting its own.
  MoveAllowance burst(limits, 0.1f, 0.0);
  at = glm::vec3(0.0f);
  int accepted = 0;
  for (int i = 0; i < 10; ++i) {
    glm::vec3 next = at + glm::vec3(0.5f, 0, 0);
    if (burst.Judge(at, next, 0.1).accepted) {
      ++accepted;
      at = next;
    }
  }
  EXPECT_EQ(accepted, 3);  // 0.8 earned in 0.1 s + 1.0 slack = 1.8: three steps of 0.5

  // The same for rising: one jump per move interval, however many moves come in it.
  MoveAllowance climb(limits, 0.1f, 0.0);
  EXPECT_TRUE(climb.Judge({0, 0, 0}, {0, 2.0f, 0}, 0.1).accepted);
  EXPECT_FALSE(climb.Judge({0, 2.0f, 0}, {0, 4.0f, 0}, 0.1).accepted);
  // A refused move changes nothing: the time still counts from the accepted one.
  EXPECT_TRUE(climb.Judge({0, 2.0f, 0}, {0, 4.0f, 0}, 0.2).accepted);

  // A reset (a teleport) starts afresh: full budgets, time from now.
  burst.Reset(50.0);
  EXPECT_TRUE(burst.Judge(at, at + glm::vec3(0, 0, 1.0f), 50.0).accepted);
}

// [SECTION] over the network

class PositionTest : public SessionFixture {
 protected:
  // Flat ground with its top face at 22.5 around the start points: the walks below cross many
  // columns at one height, which the authored terrain's hills would stand in the way of.
  void SetUp() override {
    SessionFixture::SetUp();
    WorldGenerator* world = server_.session->World();
    ASSERT_NE(world, nullptr);
    for (int32_t x = -20; x <= 20; ++x) {
      for (int32_t z = -20; z <= 20; ++z) world->terrain.RememberHeight(x, z, kGround);
    }
  }
  static constexpr int32_t kGround = 22;

  // A logged-in client whose player object has arrived.
  Peer& Join(const std::string& name) {
    Peer& peer = Client(name);
    EXPECT_TRUE(PumpUntil([&] { return peer.Local() != nullptr; })) << name;
    return peer;
  }

  GameObject& ServerObject(const Peer& owner) const {
    return server_.session->ServerObjects().Find(NetIdOf(owner))->Object();
  }
  static uint32_t NetIdOf(const Peer& owner) {
    return owner.session->ClientObjects().LocalPlayer()->netId;
  }

  // Walks the owner's copy by `step` per frame, checking every frame that nothing overwrote it.
  void Walk(Peer& owner, glm::vec3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      glm::vec3 next = owner.Local()->transform.position + step;
      owner.Local()->transform.position = next;
      Frame();
      ASSERT_EQ(owner.Local()->transform.position, next) << "frame " << i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string LastLineStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines = log_.Lines();
    auto it = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return it != lines.rend() ? *it : std::string();
  }

  // A move command as a client could send it, bypassing the sender's own checks.
  static void SendRawMove(Peer& sender, uint32_t netId, const std::vector<uint8_t>& arguments) {
    CommandMsg call;
    call.netId = netId;
    call.key = Fnv1a32("NetworkPosition.CmdMove");
    call.payload = arguments;
    sender.session->Client().Connection()->Send(call, kChannelUnreliable);
  }
};


TEST_F(PositionTest, OwnersWalkReachesServerAndObserversAndIsNeverOverwrittenByItsEcho) {
  Peer& walker = Join("walker");
  Peer& watcher = Join("watcher");
  const uint32_t id = NetIdOf(walker);
  ASSERT_TRUE(PumpUntil([&] { return watcher.Copy(id) != nullptr; }));
  const glm::vec3 start = walker.Local()->transform.position;

  // 4 units per second for 0.6 s, then the other way: the server's updates of the earlier
  // positions arrive while the owner is already further on.
  ASSERT_NO_FATAL_FAILURE(Walk(walker, {0.04f, 0, 0}, 60));
  ASSERT_NO_FATAL_FAILURE(Walk(walker, {0, 0, -0.04f}, 30));
  const glm::vec3 end = walker.Local()->transform.position;
  ASSERT_TRUE(PumpUntil([&] {
    return ServerObject(walker).transform.position == end && watcher.Copy(id)->transform.position == end;
  }));
  EXPECT_NE(end, start);
  EXPECT_EQ(log_.CountStartingWith("walker: move from"), 0u);  // nothing refused on the way
}

TEST_F(PositionTest, ImplausibleStepIsRefusedAndTheOwnerGetsTheServersPositionBack) {
  Peer& jumper = Join("jumper");
  Peer& watcher = Join("watcher");
  const uint32_t id = NetIdOf(jumper);
  ASSERT_TRUE(PumpUntil([&] { return watcher.Copy(id) != nullptr; }));
  // Walking first: a player who stood still for a second may step 9 units at once.
  ASSERT_NO_FATAL_FAILURE(Walk(jumper, {0.04f, 0, 0}, 10));
  const glm::vec3 jump = jumper.Local()->transform.position + glm::vec3(6.0f, 0, 0);
  jumper.Local()->transform.position = jump;
  ASSERT_TRUE(PumpUntil([&] { return jumper.Local()->transform.position != jump; }));
  const glm::vec3 accepted = ServerObject(jumper).transform.position;
  EXPECT_EQ(jumper.Local()->transform.position, accepted);
  EXPECT_LT(accepted.x, jump.x - 5.0f);
  EXPECT_EQ(log_.CountStartingWith("jumper: move from connection "), 1u);
  PumpFor(20);
  EXPECT_EQ(watcher.Copy(id)->transform.position, accepted);
  EXPECT_EQ(ServerObject(jumper).transform.position, accepted);

  // Corrected, the owner goes on from the server's position and is followed again.
  ASSERT_NO_FATAL_FAILURE(Walk(jumper, {0, 0, 0.04f}, 20));
  const glm::vec3 end = jumper.Local()->transform.position;
  ASSERT_TRUE(PumpUntil([&] { return watcher.Copy(id)->transform.position == end; }));
  EXPECT_EQ(log_.CountStartingWith("jumper: move from connection "), 1u);
}

TEST_F(PositionTest, MalformedAndForeignMovesAreDroppedAndEveryConnectionStays) {
  Peer& owner = Join("owner");
  Peer& other = Join("other");
  const uint32_t id = NetIdOf(owner);
  const glm::vec3 start = ServerObject(owner).transform.position;
  auto vector = [](float x, float y, float z) {
    NetWriter writer;
    writer.WriteVec3({x, y, z});
    return writer.Bytes();
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::string ownerConnection = "command NetworkPosition.CmdMove from " + server_.session->ServerObjects()
                                                                                  .Find(id)
                                                                                  ->connectionToClient->ToString();
  struct Case {
    const char* name;
    Peer* sender;
    std::vector<uint8_t> arguments;
    std::string logLine;
  };
  const Case cases[] = {
      {"NaN", &owner, vector(std::nanf(""), 1, 0), ownerConnection + " refused: non-finite vector"},
      {"+inf", &owner, vector(0, inf, 0), ownerConnection + " refused: non-finite vector"},
      {"-inf", &owner, vector(0, 1, -inf), ownerConnection + " refused: non-finite vector"},
      {"two floats", &owner, std::vector<uint8_t>(8, 0), ownerConnection + " refused: "},
      {"not its own player", &other, vector(start.x + 0.1f, start.y, start.z),
       "command NetworkPosition.CmdMove from "},
  };
  for (const Case& c : cases) {
    size_t before = log_.CountStartingWith(c.logLine);
    SendRawMove(*c.sender, id, c.arguments);
    ASSERT_TRUE(PumpUntil([&] { return log_.CountStartingWith(c.logLine) > before; })) << c.name;
    EXPECT_EQ(ServerObject(owner).transform.position, start) << c.name;
  }
  EXPECT_EQ(log_.CountStartingWith("command NetworkPosition.CmdMove from " +
                                   server_.session->ServerObjects().Find(NetIdOf(other))->connectionToClient->ToString() +
                                   " for owner, which it does not own; dropped"),
            1u);

  // The owner's own client never sends a non-finite position: it puts the player back instead.
  owner.Local()->transform.position = glm::vec3(std::nanf(""), 0, 0);
  PumpFor(20);
  EXPECT_EQ(owner.Local()->transform.position, start);
  EXPECT_EQ(log_.CountStartingWith("owner: position (nan, 0, 0) is not finite"), 1u);

  PumpFor(10);
  EXPECT_TRUE(owner.session->Client().Connected());
  EXPECT_TRUE(other.session->Client().Connected());
  ASSERT_NO_FATAL_FAILURE(Walk(owner, {0.04f, 0, 0}, 10));
  const glm::vec3 end = owner.Local()->transform.position;
  ASSERT_TRUE(PumpUntil([&] { return ServerObject(owner).transform.position == end; }));
}

TEST_F(PositionTest, TheLastMoveBeforeAStopGoesAgainSoALostOneIsMadeUp) {
  Peer& mover = Join("mover");
  GameObject& body = ServerObject(mover);
  PumpFor(15);  // time for the step to be within the move limits
  const glm::vec3 start = body.transform.position;
  const glm::vec3 to = start + glm::vec3(0.5f, 0.0f, 0.0f);
  mover.Local()->transform.position = to;
  ASSERT_TRUE(PumpUntil([&] { return body.transform.position == to; }));
  // As if that move had been lost on its unreliable way: the server's body is where it was, and
  // the client, standing still, has nothing new to send.
  body.transform.position = start;
  EXPECT_TRUE(PumpUntil([&] { return body.transform.position == to; }));
}

TEST_F(PositionTest, MovesThatPutTheBodyInsideSolidVoxelsAreRefused) {
  // Around the flat ground (cells up to y 22, the bottom layer at 19): a wall two cells high at
  // x 3, a block one high at z 2, a pool of water at x -2, a column at x -4 that is water down to
  // the bottom layer and, after the chunks are shown, a wood voxel at z -2 that only exists as an
  // object (a structure's, which the world's rule does not know). The capsule has a radius of 0.4
  // and is 1.8 high; it may reach 0.05 into a voxel on every side.
  WorldGenerator& world = *server_.session->World();
  for (int32_t y : {23, 24}) world.Changes().Record(CellKey{3, y, 0}, VoxelKind::Stone);
  world.Changes().Record(CellKey{0, 23, 2}, VoxelKind::Stone);
  world.Changes().Record(CellKey{-2, 23, 0}, VoxelKind::Water);
  world.terrain.RememberHeight(-4, 0, world.terrain.settings.waterThresh);
  Peer& mover = Join("mover");
  GameObject& body = ServerObject(mover);
  auto* position = body.GetComponent<NetworkPosition>();
  WorldRegistry& voxels = WorldRegistry::Of(*server_.scene);
  ASSERT_TRUE(PumpUntil([&] {
    return voxels.VoxelAt(CellKey{3, 24, 0}) != nullptr && voxels.VoxelAt(CellKey{-2, 23, 0}) != nullptr &&
           voxels.VoxelAt(CellKey{0, 23, 2}) != nullptr;
  }));
  ASSERT_NE(world.Spawner().Spawn(Fnv1a32("VoxelWood"), {0.0f, 23.0f, -2.0f}), nullptr);

  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    bool accepted;
  };
  const float top = 22.5f;  // the top face of the ground
  const Case cases[] = {
      {"walking on the ground", {0, top, 0}, {1.0f, top, 0.5f}, true},
      {"sunk into the ground's top voxel", {0, top, 0}, {0, top - 1.0f, 0}, false},
      {"sunk into ground that has no voxel objects", {0, top, 0}, {0, top - 2.9f, 0}, false},
      {"sunk on the edge between four columns", {0, top, 0}, {0.5f, top - 1.0f, 0.5f}, false},
      {"under the bottom layer, where the rule would say water", {-4, 19.5f, 0}, {-4, 13.5f, 0}, false},
      {"0.1 into the ground: beyond the tolerance", {0, top, 0}, {0.5f, top - 0.1f, 0}, false},
      {"float error at the top face", {0, top, 0}, {0.5f, top - 0.00002f, 0}, true},
      {"into a wall", {1.5f, top, 0}, {3.0f, top, 0}, false},
      {"the centre on the wall's face", {1.5f, top, 0}, {2.5f, top, 0}, false},
      {"the side 0.3 into the wall", {1.5f, top, 0}, {2.4f, top, 0.2f}, false},
      {"the side touching the wall's face", {1.5f, top, 0}, {2.1f, top, 0.2f}, true},
      {"the side within the tolerance of the wall", {1.5f, top, 0}, {2.14f, top, 0.2f}, true},
      {"the round side past the block's corner", {1.0f, top, 0.5f}, {0.8f, top, 1.2f}, true},
      {"the side 0.3 into the block beside it", {0, top, 0.5f}, {0, top, 1.4f}, false},
      {"into a voxel only the objects know", {0, top, -0.8f}, {0, top, -2.0f}, false},
      {"inside water", {-0.8f, top, 0}, {-2.0f, top, 0}, true},
      {"a jump within the rise limit", {0, top, 0}, {0, top + 1.9f, 0}, true},
      {"up a step, exactly on its top face", {0, top, 1.0f}, {0, top + 1.0f, 2.0f}, true},
      {"a step half into the block", {0, top, 1.0f}, {0, top + 0.5f, 2.0f}, false},
      {"on the block's edge, the centre over the lower column", {0, top + 1.0f, 2.0f}, {0, top + 1.0f, 2.8f}, true},
      {"down past the block, its side 0.3 in", {0, top + 1.0f, 2.0f}, {0, top, 2.6f}, false},
      {"down past the block, its side clear", {0, top + 1.0f, 2.0f}, {0, top, 2.9f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(position->Teleport(c.from));
    ASSERT_TRUE(PumpUntil([&] { return mover.Local()->transform.position == c.from; }));
    PumpFor(15);  // time for the step to be within the move limits
    const size_t refusedBefore = log_.CountStartingWith("mover: move from connection ");
    mover.Local()->transform.position = c.to;
    ASSERT_TRUE(PumpUntil([&] {
      if (body.transform.position == c.to || log_.CountStartingWith("mover: move from connection ") > refusedBefore) {
        return true;
      }
      // A correction of the case before that arrives late puts the client back at `from` before
      // this move left: make the move again.
      if (mover.Local()->transform.position == c.from) mover.Local()->transform.position = c.to;
      return false;
    }));
    if (c.accepted) {
      EXPECT_EQ(body.transform.position, c.to);
      continue;
    }
    // Refused for the body, not the step; the owner is put back where the server has it.
    EXPECT_EQ(body.transform.position, c.from);
    EXPECT_NE(LastLineStartingWith("mover: move from connection ").find(") inside the solid voxel at ("),
              std::string::npos);
    EXPECT_TRUE(PumpUntil([&] { return mover.Local()->transform.position == c.from; }));
  }
}

// The ad handler puts the owner's player at the reward spot: the server takes that move from
// anywhere while the spot is free, and refuses it (correcting the owner) once a voxel fills it.
TEST_F(PositionTest, TheRewardSpotIsReachedFromAnywhereUnlessItIsSolid) {
  Peer& mover = Join("mover");
  GameObject& body = ServerObject(mover);
  auto* position = body.GetComponent<NetworkPosition>();
  struct Case {
    const char* name;
    bool solid;
    bool accepted;
  };
  const Case cases[] = {{"free", false, true}, {"a stone voxel there", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.solid) server_.session->World()->Changes().Record(CellKey{0, 60, 0}, VoxelKind::Stone);
    const glm::vec3 from{15.0f, 22.5f, -15.0f};
    ASSERT_TRUE(position->Teleport(from));
    ASSERT_TRUE(PumpUntil([&] { return mover.Local()->transform.position == from; }));
    const size_t refusedBefore = log_.CountStartingWith("mover: move from connection ");
    mover.Local()->transform.position = kRewardSpot;
    ASSERT_TRUE(PumpUntil([&] {
      return body.transform.position == kRewardSpot ||
             log_.CountStartingWith("mover: move from connection ") > refusedBefore;
    }));
    EXPECT_EQ(body.transform.position, c.accepted ? kRewardSpot : from);
  }
}

TEST_F(PositionTest, TeleportMovesTheOwnerAndItsMovesFromThereAreAccepted) {
  Peer& traveller = Join("traveller");
  Peer& watcher = Join("watcher");
  const uint32_t id = NetIdOf(traveller);
  ASSERT_TRUE(PumpUntil([&] { return watcher.Copy(id) != nullptr; }));
  // Some moves first, so the allowance has a history to forget.
  ASSERT_NO_FATAL_FAILURE(Walk(traveller, {0.04f, 0, 0}, 20));

  auto* position = ServerObject(traveller).GetComponent<NetworkPosition>();
  const glm::vec3 target = ServerObject(traveller).transform.position + glm::vec3(-5.0f, 3.0f, 4.0f);
  EXPECT_FALSE(position->Teleport({std::nanf(""), 0, 0}));
  ASSERT_TRUE(position->Teleport(target));
  ASSERT_TRUE(PumpUntil([&] {
    return traveller.Local()->transform.position == target && watcher.Copy(id)->transform.position == target;
  }));

  ASSERT_NO_FATAL_FAILURE(Walk(traveller, {0.04f, 0, 0.02f}, 20));
  const glm::vec3 end = traveller.Local()->transform.position;
  ASSERT_TRUE(PumpUntil([&] { return watcher.Copy(id)->transform.position == end; }));
  EXPECT_EQ(ServerObject(traveller).transform.position, end);
  EXPECT_EQ(log_.CountStartingWith("traveller: move from"), 0u);

  // A client's copy cannot be teleported.
  EXPECT_FALSE(watcher.Copy(id)->GetComponent<NetworkPosition>()->Teleport(target));
}

TEST_F(PositionTest, HostsOwnPlayerIsTrustedAndSeenByClients) {
  Peer host = MakePeer(dataDir_ / "host");
  host.session->networkPort = 0;
  host.session->id = "hostess";
  ASSERT_TRUE(host.session->StartHost());
  auto frame = [&](Peer& client) {
    host.scene->RunFrame(0.01);
    client.scene->RunFrame(0.01);
  };
  Peer guest = MakePeer();
  guest.session->id = "guest";
  guest.session->networkAddress = "127.0.0.1:" + std::to_string(host.session->Server().Port());
  for (int i = 0; i < 10; ++i) host.scene->RunFrame(0.01);
  ASSERT_NE(host.Local(), nullptr);
  ASSERT_TRUE(guest.session->StartClient());
  const uint32_t id = NetIdOf(host);
  ASSERT_TRUE(test::PumpUntil([&] { frame(guest); }, [&] { return guest.Copy(id) != nullptr; }));

  // A step no remote client would get accepted: the host's player moves on the server's object.
  const glm::vec3 target = host.Local()->transform.position + glm::vec3(6.0f, 0, 0);
  host.Local()->transform.position = target;
  ASSERT_TRUE(test::PumpUntil([&] { frame(guest); }, [&] { return guest.Copy(id)->transform.position == target; }));
  EXPECT_EQ(host.Local()->transform.position, target);
  EXPECT_EQ(log_.CountStartingWith("hostess: move from"), 0u);
  guest.scene->Clear();
  host.scene->Clear();
}

}  // namespace
}  // namespace vox
