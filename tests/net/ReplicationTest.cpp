// The replication layer over real UDP on 127.0.0.1: a server scene and client scenes in one
// process, with a small networked component that has replicated fields, a list, a command and
// an observer call.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/ReplicationMessages.h"
#include "engine/net/SyncFields.h"
#include "support/LogCapture.h"
#include "support/Pump.h"

namespace vox {
namespace {

struct CounterSync {
  int32_t count = 0;
  std::string label = "none";
};
using CounterFields = SyncFields<CounterSync, Field<&CounterSync::count, PackedIntCodec, 1>,
                                 Field<&CounterSync::label, StringCodec, 2>>;

struct IntCodec {
  using Value = int32_t;
  static void Write(NetWriter& w, int32_t v) { w.WritePackedI32(v); }
  static void Read(NetReader& r, int32_t& v) { v = r.ReadPackedI32(); }
};

class Counter : public NetworkBehaviour {
 public:
  CounterSync sync;
  SyncList<int32_t, IntCodec> values;
  int pings = 0;
  float lastSpeed = 0.0f;

  void Awake() override { RegisterList(values, "Counter.values"); }

  void SetCount(int32_t count) {
    sync.count = count;
    SetDirtyBit(1);
  }
  void DoAdd(int32_t amount) { SetCount(sync.count + amount); }
  void DoSpeed(float speed) { lastSpeed = speed; }
  void DoPing() { ++pings; }

  using CmdAdd = RemoteCall<"Counter.CmdAdd", &Counter::DoAdd, RemoteKind::Command, kChannelUnreliable, PackedIntCodec>;
  using CmdSpeed = RemoteCall<"Counter.CmdSpeed", &Counter::DoSpeed, RemoteKind::Command, kChannelUnreliable, FiniteFloatCodec>;
  using RpcPing = RemoteCall<"Counter.RpcPing", &Counter::DoPing, RemoteKind::ClientRpc, kChannelUnreliable>;

  const RemoteMethodTable* RemoteMethods() const override {
    static const RemoteMethodTable kMethods{CmdAdd::MethodOf<Counter>(), CmdSpeed::MethodOf<Counter>(),
                                            RpcPing::MethodOf<Counter>()};
    return &kMethods;
  }
  bool OnSerialize(NetWriter& w, bool initial) override {
    if (initial) {
      CounterFields::WriteInitial(w, sync);
      values.WriteAll(w);
      return true;
    }
    return CounterFields::WriteChanges(w, sync, DirtyBits());
  }
  void OnDeserialize(NetReader& r, bool initial) override {
    if (initial) {
      CounterFields::ReadInitial(r, sync);
      values.ReadAll(r);
    } else {
      CounterFields::ReadChanges(r, sync);
    }
  }
};

// Range interest without physics: the owners of player objects within visRange.
class RangeInterest : public NetworkInterest {
 public:
  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool) override {
    auto* identity = Object().GetComponent<NetworkIdentity>();
    for (auto& [netId, other] : identity->server->Spawned()) {
      if (other->connectionToClient == nullptr) continue;
      if (glm::distance(other->Object().transform.position, Object().transform.position) < visRange) {
        observers.push_back(other->connectionToClient);
      }
    }
    return true;
  }
};

TemplateRegistry& Templates() {
  static TemplateRegistry registry = [] {
    TemplateRegistry built;
    built.Register("Thing", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<RangeInterest>();
      object.AddComponent<Counter>();
    });
    return built;
  }();
  return registry;
}

struct Peer {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  NetworkManager* manager = nullptr;
};

class ReplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = MakePeer();
    server_.manager->networkPort = 0;
    ASSERT_TRUE(server_.manager->StartServer());
  }
  Peer MakePeer() {
    Peer peer;
    peer.scene->templates = &Templates();
    peer.manager = &peer.scene->CreateObject("NetworkManager").AddComponent<NetworkManager>();
    return peer;
  }
  // A client that connects, marks itself ready and gets a "Thing" player object at `position`.
  Peer& JoinWithPlayer(glm::vec3 position) {
    clients_.push_back(MakePeer());
    Peer& peer = clients_.back();
    peer.manager->networkAddress = "127.0.0.1:" + std::to_string(server_.manager->Server().Port());
    EXPECT_TRUE(peer.manager->StartClient());
    EXPECT_TRUE(PumpUntil([&] { return peer.manager->Client().Connected(); }));
    peer.manager->ClientReady(*peer.manager->Client().Connection());
    size_t before = server_.manager->Server().Connections().size();
    EXPECT_TRUE(PumpUntil([&] {
      for (NetConnection* c : server_.manager->Server().Connections()) {
        if (c->isReady && server_.manager->ServerObjects().PlayerObjects(*c).empty()) return true;
      }
      return false;
    }));
    (void)before;
    for (NetConnection* c : server_.manager->Server().Connections()) {
      if (c->isReady && server_.manager->ServerObjects().PlayerObjects(*c).empty()) {
        GameObject* player = Templates().Instantiate(*server_.scene, Templates().Find("Thing")->assetId, position);
        server_.manager->ServerObjects().AddPlayerForConnection(*c, *player);
        break;
      }
    }
    EXPECT_TRUE(PumpUntil([&] { return peer.manager->ClientObjects().LocalPlayer() != nullptr; }));
    return peer;
  }
  void Frame() {
    server_.scene->RunFrame(0.02);
    for (auto& client : clients_) client.scene->RunFrame(0.02);
  }
  bool PumpUntil(const std::function<bool()>& condition) {
    return test::PumpUntil([this] { Frame(); }, condition);
  }
  static Counter* CounterOf(NetworkIdentity* identity) {
    return identity != nullptr ? identity->Object().GetComponent<Counter>() : nullptr;
  }

  test::LogCapture log_;
  Peer server_;
  std::deque<Peer> clients_;
};

TEST_F(ReplicationTest, StateListsCommandsAndCallsReachTheRightPeers) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  NetworkIdentity* aPlayer = a.manager->ClientObjects().LocalPlayer();
  uint32_t netId = aPlayer->netId;
  Counter* serverCounter = CounterOf(server_.manager->ServerObjects().Find(netId));
  ASSERT_NE(serverCounter, nullptr);

  // Field change and list changes reach the observer.
  serverCounter->SetCount(41);
  serverCounter->values.Add(7);
  serverCounter->values.Add(8);
  serverCounter->values.Set(0, 9);
  ASSERT_TRUE(PumpUntil([&] { return CounterOf(aPlayer)->sync.count == 41 && CounterOf(aPlayer)->values.size() == 2; }));
  EXPECT_EQ(CounterOf(aPlayer)->values[0], 9);

  // A command from the owner runs on the server; a non-finite float is refused.
  Counter::CmdAdd::Send(*CounterOf(aPlayer), 1);
  ASSERT_TRUE(PumpUntil([&] { return serverCounter->sync.count == 42 && CounterOf(aPlayer)->sync.count == 42; }));
  Counter::CmdSpeed::Send(*CounterOf(aPlayer), std::numeric_limits<float>::quiet_NaN());
  Counter::CmdSpeed::Send(*CounterOf(aPlayer), 2.5f);
  ASSERT_TRUE(PumpUntil([&] { return serverCounter->lastSpeed == 2.5f; }));
  EXPECT_EQ(log_.CountStartingWith("command Counter.CmdSpeed from connection 1 (127.0.0.1:"), 1u);

  // An observer call reaches the client.
  Counter::RpcPing::Send(*serverCounter);
  ASSERT_TRUE(PumpUntil([&] { return CounterOf(aPlayer)->pings == 1; }));
}

TEST_F(ReplicationTest, ObserversFollowRangeAndLateJoinersGetCurrentState) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  uint32_t aNetId = a.manager->ClientObjects().LocalPlayer()->netId;
  Counter* aServer = CounterOf(server_.manager->ServerObjects().Find(aNetId));
  aServer->SetCount(5);
  aServer->sync.label = "alpha";
  aServer->SetDirtyBit(2);

  Peer& b = JoinWithPlayer({9.9f, 0, 0});
  // b sees a (and itself); a sees b once a's... b's object rebuilds (initial at spawn).
  ASSERT_TRUE(PumpUntil([&] { return b.manager->ClientObjects().Find(aNetId) != nullptr; }));
  EXPECT_EQ(CounterOf(b.manager->ClientObjects().Find(aNetId))->sync.count, 5);
  EXPECT_EQ(CounterOf(b.manager->ClientObjects().Find(aNetId))->sync.label, "alpha");
  uint32_t bNetId = b.manager->ClientObjects().LocalPlayer()->netId;
  ASSERT_TRUE(PumpUntil([&] { return a.manager->ClientObjects().Find(bNetId) != nullptr; }));

  // Out of range: each loses the other at the next rebuild.
  server_.manager->ServerObjects().Find(bNetId)->Object().transform.position = {10.5f, 0, 0};
  ASSERT_TRUE(PumpUntil([&] {
    return a.manager->ClientObjects().Find(bNetId) == nullptr && b.manager->ClientObjects().Find(aNetId) == nullptr;
  }));
  EXPECT_NE(b.manager->ClientObjects().LocalPlayer(), nullptr);  // still sees itself
}

TEST_F(ReplicationTest, CommandsForObjectsTheSenderDoesNotOwnAreDropped) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  Peer& b = JoinWithPlayer({1, 0, 0});
  uint32_t aNetId = a.manager->ClientObjects().LocalPlayer()->netId;
  ASSERT_TRUE(PumpUntil([&] { return b.manager->ClientObjects().Find(aNetId) != nullptr; }));
  // b forges a command for a's object, bypassing its own client's ownership check.
  CommandMsg forged;
  forged.netId = aNetId;
  forged.key = Counter::CmdAdd::kId;
  NetWriter arguments;
  arguments.WritePackedI32(100);
  forged.payload = arguments.Bytes();
  b.manager->Client().Connection()->Send(forged, kChannelUnreliable);
  ASSERT_TRUE(PumpUntil([&] { return log_.CountStartingWith("command Counter.CmdAdd from connection 2") == 1; }));
  EXPECT_EQ(CounterOf(server_.manager->ServerObjects().Find(aNetId))->sync.count, 0);
}

TEST_F(ReplicationTest, DisconnectDestroysThePlayerObjectEverywhere) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  Peer& b = JoinWithPlayer({1, 0, 0});
  uint32_t aNetId = a.manager->ClientObjects().LocalPlayer()->netId;
  ASSERT_TRUE(PumpUntil([&] { return b.manager->ClientObjects().Find(aNetId) != nullptr; }));
  a.manager->StopClient();
  ASSERT_TRUE(PumpUntil([&] {
    return server_.manager->ServerObjects().Find(aNetId) == nullptr && b.manager->ClientObjects().Find(aNetId) == nullptr;
  }));
  EXPECT_TRUE(a.manager->ClientObjects().Objects().empty());
}

TEST_F(ReplicationTest, HostSharesItsObjectsAndRunsCommandsInPlace) {
  server_.manager->StopServer();
  Peer host = MakePeer();
  host.manager->networkPort = 0;
  ASSERT_TRUE(host.manager->StartHost());
  for (int i = 0; i < 5 && !host.manager->Client().Connected(); ++i) host.scene->RunFrame(0.02);
  host.manager->ClientReady(*host.manager->Client().Connection());
  for (int i = 0; i < 5; ++i) host.scene->RunFrame(0.02);
  NetConnection* local = host.manager->Server().Connections().front();
  GameObject* player = Templates().Instantiate(*host.scene, Templates().Find("Thing")->assetId);
  host.manager->ServerObjects().AddPlayerForConnection(*local, *player);
  NetworkIdentity* shared = host.manager->ClientObjects().LocalPlayer();
  ASSERT_EQ(shared, player->GetComponent<NetworkIdentity>());  // the same object, no copy
  EXPECT_TRUE(shared->isServer && shared->isClient && shared->isLocalPlayer);
  Counter::CmdAdd::Send(*player->GetComponent<Counter>(), 3);
  EXPECT_EQ(player->GetComponent<Counter>()->sync.count, 3);  // ran at once
  EXPECT_EQ(host.scene->Objects().size(), 2u);                 // manager and player only
}

}  // namespace
}  // namespace vox
