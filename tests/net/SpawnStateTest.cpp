// What a spawn sends to a connection that observes the new object: its whole state once, with
// what its behaviours set as they started, and no change update after it repeating that state;
// an object that its own start destroyed is sent to nobody. A server replication without
// sockets, its one connection the in-process pipe read as a remote client would.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/LocalPipe.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ReplicationMessages.h"
#include "engine/net/ServerReplication.h"

namespace vox {
namespace {

// Full health as it starts on the server, as a voxel does; a change update is the mask and the
// health.
class StartingHealth : public NetworkBehaviour {
 public:
  int32_t health = 0;
  bool destroyAtStart = false;

  void SetHealth(int32_t value) {
    health = value;
    SetDirtyBit(1);
  }
  void OnStartServer() override {
    SetHealth(100);
    if (destroyAtStart) Identity()->Server()->Destroy(Object());
  }
  bool OnSerialize(NetWriter& w, bool initial) override {
    if (!initial) w.WritePackedU32(DirtyBits());
    w.WritePackedI32(health);
    return true;
  }
};

class SpawnStateTest : public ::testing::Test {
 protected:
  SpawnStateTest() { replication_.SetReady(connection_); }

  StartingHealth& MakeObject() {
    GameObject& object = scene_.CreateObject("Block");
    object.AddComponent<NetworkIdentity>();  // no interest component: every ready connection sees it
    return object.AddComponent<StartingHealth>();
  }
  struct Sent {
    int16_t type;
    std::vector<uint8_t> payload;
  };
  // The frames handed to the connection since the last call.
  std::vector<Sent> TakeSent() {
    connection_.Flush();
    std::vector<Sent> sent;
    for (const LocalPipe::Packet& packet : pipe_->toClient) {
      FrameWalker walker(packet.bytes);
      Frame frame;
      while (walker.Next(frame)) sent.push_back({frame.type, {frame.payload.begin(), frame.payload.end()}});
    }
    pipe_->toClient.clear();
    return sent;
  }

  Scene scene_;
  NetworkServer server_;
  ServerReplication replication_{scene_, server_};
  std::shared_ptr<LocalPipe> pipe_ = std::make_shared<LocalPipe>();
  NetConnection& connection_ = server_.AcceptLocal(pipe_);
};

TEST_F(SpawnStateTest, WhatBehavioursSetAsTheyStartGoesOutWithTheSpawnAndNotAgain) {
  StartingHealth& block = MakeObject();
  block.SetHealth(7);  // before the spawn, too
  uint32_t netId = replication_.Spawn(block.Object());
  ASSERT_NE(netId, 0u);
  replication_.Update(0.0);
  replication_.Update(1.0);
  std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].type, SpawnMsg::MsgId);
  NetReader reader(sent[0].payload);
  SpawnContext context;
  SpawnMsg spawn;
  spawn.Deserialize(reader, context);
  EXPECT_EQ(spawn.netId, netId);
  NetReader state(spawn.payload);
  EXPECT_EQ(state.ReadPackedI32(), 100);

  // A change after the spawn is sent at once, as one update.
  block.SetHealth(60);
  replication_.Update(1.02);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, StateUpdateMsg::MsgId);
}

TEST_F(SpawnStateTest, AnObjectDestroyedAsItStartsIsSentToNobody) {
  StartingHealth& block = MakeObject();
  block.destroyAtStart = true;
  EXPECT_EQ(replication_.Spawn(block.Object()), 0u);
  replication_.Update(0.0);
  replication_.Update(1.0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_TRUE(replication_.Spawned().empty());
  EXPECT_TRUE(block.Identity()->observers.empty());
}

}  // namespace
}  // namespace vox
