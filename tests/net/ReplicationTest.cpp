// The replication layer over real UDP on 127.0.0.1: a server scene and client scenes in one
// process, with a small networked component that has replicated fields, a list, a command and
// an observer call.
//
// Index:
//   [SECTION] the test components
//   [SECTION] templates and the fixture
//   [SECTION] state, lists and calls
//   [SECTION] interest
//   [SECTION] ownership and lifetime
//   [SECTION] the host
//   [SECTION] spawns on the wire
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkRangeInterest.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ReplicationMessages.h"
#include "engine/net/SendQueue.h"
#include "engine/net/SyncFields.h"
#include "support/FloatBits.h"
#include "support/LogCapture.h"
#include "support/TrustingNetworkManager.h"
#include "support/Pump.h"

namespace vox {
namespace {

// [SECTION] the test components

struct CounterSync {
  int32_t count = 0;
  std::string label = "none";
};
using CounterFields =
    SyncFields<CounterSync, Field<&CounterSync::count, PackedIntCodec>, Field<&CounterSync::label, StringCodec>>;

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
    SetDirtyBit(CounterFields::Bit<&CounterSync::count>);
  }
  void DoAdd(int32_t amount) { SetCount(sync.count + amount); }
  void DoSpeed(float speed) { lastSpeed = speed; }
  void DoPing() { ++pings; }

  void CmdAdd(int32_t amount) { Remote::Send<&Counter::DoAdd>(*this, amount); }
  void CmdSpeed(float speed) { Remote::Send<&Counter::DoSpeed>(*this, speed); }
  void RpcPing() { Remote::Send<&Counter::DoPing>(*this); }

  using Remote = RemoteMethodList<Counter, NoRemoteMethods,
                                  Command<"Counter.CmdAdd", &Counter::DoAdd, kChannelUnreliable, PackedIntCodec>,
                                  Command<"Counter.CmdSpeed", &Counter::DoSpeed, kChannelUnreliable, FiniteFloatCodec>,
                                  ClientRpc<"Counter.RpcPing", &Counter::DoPing, kChannelUnreliable>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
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

// A voxel-like object's state: two packed unsigned ints.
class BlockHealth : public NetworkBehaviour {
 public:
  uint32_t healthMax = 0;
  uint32_t health = 0;
  bool OnSerialize(NetWriter& w, bool initial) override {
    if (!initial) return false;
    w.WritePackedU32(healthMax);
    w.WritePackedU32(health);
    return true;
  }
  void OnDeserialize(NetReader& r, bool initial) override {
    if (!initial) return;
    healthMax = r.ReadPackedU32();
    health = r.ReadPackedU32();
  }
};

// Range interest without physics: the owners of player objects within visRange.
class RangeInterest : public NetworkRangeInterest {
 public:
  bool OnRebuildObservers(std::vector<NetConnection*>& observers, bool) override {
    auto* identity = Object().GetComponent<NetworkIdentity>();
    for (NetworkIdentity* other : identity->Server()->Spawned()) {
      if (other->connectionToClient == nullptr) continue;
      if (glm::distance(other->Object().transform.position, Object().transform.position) < visRange) {
        observers.push_back(other->connectionToClient);
      }
    }
    return true;
  }
};

// [SECTION] templates and the fixture

TemplateRegistry& Templates() {
  static TemplateRegistry registry = [] {
    TemplateRegistry built;
    built.Register("Thing", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<RangeInterest>();
      object.AddComponent<Counter>();
    });
    // No interest component: seen by every ready connection.
    built.Register("Block", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<BlockHealth>();
    });
    // The layer's own interest with range 10 and no periodic rebuild: after its spawn, the only
    // way to a connection is the range check made when the connection becomes ready.
    built.Register("Marker", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      auto& interest = object.AddComponent<NetworkRangeInterest>();
      interest.visRange = 10;
      interest.visUpdateInterval = std::numeric_limits<float>::infinity();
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
    peer.manager = &peer.scene->CreateObject("NetworkManager").AddComponent<test::TrustingNetworkManager>();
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

// [SECTION] state, lists and calls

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
  CounterOf(aPlayer)->CmdAdd(1);
  ASSERT_TRUE(PumpUntil([&] { return serverCounter->sync.count == 42 && CounterOf(aPlayer)->sync.count == 42; }));
  CounterOf(aPlayer)->CmdSpeed(std::numeric_limits<float>::quiet_NaN());
  CounterOf(aPlayer)->CmdSpeed(2.5f);
  ASSERT_TRUE(PumpUntil([&] { return serverCounter->lastSpeed == 2.5f; }));
  EXPECT_EQ(log_.CountStartingWith("command Counter.CmdSpeed from connection 1 (127.0.0.1:"), 1u);

  // An observer call reaches the client.
  serverCounter->RpcPing();
  ASSERT_TRUE(PumpUntil([&] { return CounterOf(aPlayer)->pings == 1; }));
}

// [SECTION] interest

TEST_F(ReplicationTest, ObserversFollowRangeAndLateJoinersGetCurrentState) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  uint32_t aNetId = a.manager->ClientObjects().LocalPlayer()->netId;
  Counter* aServer = CounterOf(server_.manager->ServerObjects().Find(aNetId));
  aServer->SetCount(5);
  aServer->sync.label = "alpha";
  aServer->SetDirtyBit(2);

  Peer& b = JoinWithPlayer({9.9f, 0, 0});
  // b sees a (and itself); a sees b once b's object rebuilds its observers (first at its spawn).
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

TEST_F(ReplicationTest, ObserverSetsFollowEveryMoveOfACrowd) {
  // Twelve players moved about a line and each rebuilt after every move: each one's observers
  // must be exactly the owners of the players in range, and each client ends up seeing just
  // those. Rounds that bunch them all, or most, make sets both small and large.
  std::vector<Peer*> peers;
  std::vector<NetworkIdentity*> players;
  for (int i = 0; i < 12; ++i) {
    Peer& peer = JoinWithPlayer({0.0f, 0.0f, 0.0f});
    peers.push_back(&peer);
    players.push_back(server_.manager->ServerObjects().Find(peer.manager->ClientObjects().LocalPlayer()->netId));
    ASSERT_NE(players.back(), nullptr);
  }
  const float range = static_cast<float>(players[0]->Object().GetComponent<NetworkRangeInterest>()->visRange);
  uint32_t seed = 99;
  // Places along x, as multiples of the range: spread over `width` ranges.
  auto place = [&](float width) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * width * range;
  };
  const std::vector<float> widths = {0.0f, 3.0f, 0.9f, 6.0f, 0.0f, 1.5f, 0.5f, 4.0f, 0.0f, 2.0f};
  auto expected = [&](size_t of) {
    std::set<NetConnection*> in;
    for (NetworkIdentity* other : players) {
      if (glm::distance(other->Object().transform.position, players[of]->Object().transform.position) < range) {
        in.insert(other->connectionToClient);
      }
    }
    return in;
  };
  auto rebuildAndCheck = [&] {
    for (NetworkIdentity* player : players) server_.manager->ServerObjects().RebuildObservers(*player, false);
    for (size_t i = 0; i < players.size(); ++i) {
      const std::set<NetConnection*> observers(players[i]->observers.begin(), players[i]->observers.end());
      EXPECT_EQ(observers.size(), players[i]->observers.size());
      EXPECT_EQ(observers, expected(i)) << "player " << i;
    }
  };
  for (size_t round = 0; round < widths.size(); ++round) {
    SCOPED_TRACE(round);
    for (NetworkIdentity* player : players) player->Object().transform.position = {place(widths[round]), 0, 0};
    rebuildAndCheck();
  }
  // A large set that keeps its size while one observer leaves and another joins.
  for (size_t away : {0u, 10u}) {
    SCOPED_TRACE(away);
    for (size_t i = 0; i < players.size(); ++i) {
      bool far = i == away || i == 11;
      players[i]->Object().transform.position = {far ? 5.0f * range : 0.0f, 0, 0};
    }
    rebuildAndCheck();
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (size_t viewer = 0; viewer < players.size(); ++viewer) {
      for (size_t i = 0; i < players.size(); ++i) {
        bool seen = peers[viewer]->manager->ClientObjects().Find(players[i]->netId) != nullptr;
        if (seen != expected(i).contains(players[viewer]->connectionToClient)) return false;
      }
    }
    return true;
  }));
}

TEST_F(ReplicationTest, AConnectionBecomingReadyIsSentWhatIsInRangeOfItsPlayer) {
  // Its player stands at P; markers at known distances from it, spawned while nobody is ready.
  const glm::vec3 p(100.0f, 5.0f, -20.0f);
  struct Marker {
    const char* name;
    glm::vec3 offset;
    bool sent;
  };
  const Marker markers[] = {
      {"at 5", {3.0f, 0.0f, 4.0f}, true},
      {"just inside, at 9.9", {9.9f, 0.0f, 0.0f}, true},
      {"just outside, at 10.1", {0.0f, 0.0f, -10.1f}, false},
      {"at 19.9, inside twice the range", {0.0f, -19.9f, 0.0f}, false},
      {"at 40", {-40.0f, 0.0f, 0.0f}, false},
  };
  std::map<uint32_t, const Marker*> byNetId;
  for (const Marker& marker : markers) {
    GameObject* object = Templates().Instantiate(*server_.scene, Templates().Find("Marker")->assetId, p + marker.offset);
    byNetId[server_.manager->ServerObjects().Spawn(*object)] = &marker;
  }

  // The connection gets its player before it is ready, so the player is there for the check.
  clients_.push_back(MakePeer());
  Peer& peer = clients_.back();
  peer.manager->networkAddress = "127.0.0.1:" + std::to_string(server_.manager->Server().Port());
  ASSERT_TRUE(peer.manager->StartClient());
  ASSERT_TRUE(PumpUntil([&] { return peer.manager->Client().Connected() && server_.manager->Server().Connections().size() == 1; }));
  NetConnection& connection = *server_.manager->Server().Connections().front();
  ASSERT_FALSE(connection.isReady);
  GameObject* player = Templates().Instantiate(*server_.scene, Templates().Find("Thing")->assetId, p);
  server_.manager->ServerObjects().AddPlayerForConnection(connection, *player);
  const uint32_t playerId = player->GetComponent<NetworkIdentity>()->netId;
  peer.manager->ClientReady(*peer.manager->Client().Connection());

  ASSERT_TRUE(PumpUntil([&] { return peer.manager->ClientObjects().LocalPlayer() != nullptr; }));
  for (int i = 0; i < 10; ++i) Frame();  // anything else the ready check sent has arrived too
  std::set<uint32_t> received;
  for (const auto& [netId, identity] : peer.manager->ClientObjects().Objects()) received.insert(netId);
  EXPECT_EQ(received.count(playerId), 1u);  // its own player, at distance 0
  for (const auto& [netId, marker] : byNetId) EXPECT_EQ(received.count(netId), marker->sent ? 1u : 0u) << marker->name;
  EXPECT_EQ(received.size(), 3u);
}

// [SECTION] ownership and lifetime

TEST_F(ReplicationTest, CommandsForObjectsTheSenderDoesNotOwnAreDropped) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  Peer& b = JoinWithPlayer({1, 0, 0});
  uint32_t aNetId = a.manager->ClientObjects().LocalPlayer()->netId;
  ASSERT_TRUE(PumpUntil([&] { return b.manager->ClientObjects().Find(aNetId) != nullptr; }));
  // b forges a command for a's object, bypassing its own client's ownership check.
  CommandMsg forged;
  forged.netId = aNetId;
  forged.key = Fnv1a32("Counter.CmdAdd");
  NetWriter arguments;
  arguments.WritePackedI32(100);
  forged.payload = arguments.Bytes();
  b.manager->Client().Connection()->Send(forged, kChannelUnreliable);
  ASSERT_TRUE(PumpUntil([&] { return log_.CountStartingWith("command Counter.CmdAdd from connection 2") == 1; }));
  EXPECT_EQ(CounterOf(server_.manager->ServerObjects().Find(aNetId))->sync.count, 0);
}

TEST_F(ReplicationTest, EveryCommandsOutcomeIsReportedWithTheCommandsName) {
  std::vector<std::pair<std::string, bool>> outcomes;
  server_.manager->Server().onCommandOutcome = [&](const char* command, bool accepted) {
    outcomes.emplace_back(command, accepted);
  };
  Peer& a = JoinWithPlayer({0, 0, 0});
  Peer& b = JoinWithPlayer({1, 0, 0});
  NetworkIdentity* aPlayer = a.manager->ClientObjects().LocalPlayer();
  const uint32_t aNetId = aPlayer->netId;
  ASSERT_TRUE(PumpUntil([&] { return b.manager->ClientObjects().Find(aNetId) != nullptr; }));
  auto forge = [&](Peer& sender, const char* command) {
    CommandMsg forged;
    forged.netId = aNetId;
    forged.key = Fnv1a32(command);
    NetWriter arguments;
    arguments.WritePackedI32(100);
    forged.payload = arguments.Bytes();
    sender.manager->Client().Connection()->Send(forged, kChannelUnreliable);
  };
  // One at a time, each waited for, so the outcomes arrive in this order.
  const std::vector<std::pair<std::function<void()>, std::pair<std::string, bool>>> cases{
      {[&] { CounterOf(aPlayer)->CmdAdd(1); }, {"Counter.CmdAdd", true}},
      {[&] { CounterOf(aPlayer)->CmdSpeed(std::numeric_limits<float>::quiet_NaN()); }, {"Counter.CmdSpeed", false}},
      {[&] { forge(b, "Counter.CmdAdd"); }, {"Counter.CmdAdd", false}},
      {[&] { forge(a, "Counter.NoSuchCommand"); }, {"unknown", false}},
  };
  std::vector<std::pair<std::string, bool>> expected;
  for (const auto& [send, outcome] : cases) {
    send();
    expected.push_back(outcome);
    ASSERT_TRUE(PumpUntil([&] { return outcomes.size() >= expected.size(); })) << outcome.first;
  }
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(outcomes, expected);
  server_.manager->Server().onCommandOutcome = nullptr;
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

TEST_F(ReplicationTest, ALostConnectionLeavesEveryObserverSetHoweverOftenItWasShownAndHidden) {
  // Two players among 300 objects seen in range; one walks away from them, beside some and back,
  // ten times (enough hides to trim its list of shown objects many times over), then leaves. No
  // set may keep it, and the other player's sets stay whole.
  Peer& walker = JoinWithPlayer({0, 0, 0});
  Peer& stayer = JoinWithPlayer({0, 0, 0});
  ServerReplication& server = server_.manager->ServerObjects();
  std::vector<NetworkIdentity*> markers;
  for (int i = 0; i < 300; ++i) {
    GameObject* object = Templates().Instantiate(*server_.scene, Templates().Find("Thing")->assetId,
                                                 glm::vec3(static_cast<float>(i % 5), 0.0f, 0.0f));
    server.Spawn(*object);
    markers.push_back(object->GetComponent<NetworkIdentity>());
  }
  NetworkIdentity* walking = server.Find(walker.manager->ClientObjects().LocalPlayer()->netId);
  NetworkIdentity* staying = server.Find(stayer.manager->ClientObjects().LocalPlayer()->netId);
  NetConnection* gone = walking->connectionToClient;
  NetConnection* kept = staying->connectionToClient;
  auto rebuildAll = [&] {
    for (NetworkIdentity* marker : markers) server.RebuildObservers(*marker, false);
  };
  // Far from all, beside some (x 11: those at 2 to 4; x 13: those at 4) and among all of them.
  for (int round = 0; round < 10; ++round) {
    for (float x : {1000.0f, 11.0f, 0.0f, 13.0f, 1000.0f, 0.0f}) {
      walking->Object().transform.position.x = x;
      rebuildAll();
      // Whatever it observes is on its list, the list it leaves by.
      const std::set<uint32_t> listed(gone->shownNetIds.begin(), gone->shownNetIds.end());
      for (NetworkIdentity* marker : markers) {
        if (marker->IsObservedBy(gone)) {
          ASSERT_TRUE(listed.contains(marker->netId)) << "round " << round << " at " << x;
        }
      }
    }
  }
  ASSERT_TRUE(markers[0]->IsObservedBy(gone));
  EXPECT_LE(gone->shownNetIds.size(), 2 * gone->observing + 256);
  const uintptr_t goneAddress = reinterpret_cast<uintptr_t>(gone);
  const uint32_t walkingId = walking->netId;  // the object is freed once the connection is lost
  walker.manager->StopClient();
  ASSERT_TRUE(PumpUntil([&] { return server.Find(walkingId) == nullptr; }));
  for (NetworkIdentity* marker : markers) {
    for (NetConnection* observer : marker->observers) EXPECT_NE(reinterpret_cast<uintptr_t>(observer), goneAddress);
    EXPECT_TRUE(marker->IsObservedBy(kept));
  }
}

// [SECTION] the host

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
  player->GetComponent<Counter>()->CmdAdd(3);
  EXPECT_EQ(player->GetComponent<Counter>()->sync.count, 3);  // ran at once
  EXPECT_EQ(local->spawnContext.netId, 0u);                    // nothing was written for it
  EXPECT_EQ(host.scene->Objects().size(), 2u);                 // manager and player only
}

// [SECTION] spawns on the wire

TEST_F(ReplicationTest, CompactSpawnsArriveExactWhateverTheirFormAndOrder) {
  Peer& a = JoinWithPlayer({0.25f, 0, 0});
  auto& server = server_.manager->ServerObjects();
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  struct Case {
    const char* templateName;
    glm::vec3 position;
    glm::quat rotation;
  };
  // Blocks are seen at once; Things here are within range of the player.
  const Case cases[] = {
      {"Block", {3, 4, 5}, identity},
      {"Block", {4, 4, 5}, identity},                               // same template, next cell
      {"Block", {-70000, 2, 16777215}, identity},                   // large and negative differences
      {"Block", {-16777215, -16777215, -16777215}, identity},       // across the whole range
      {"Thing", {1, 2, 3}, identity},                               // another template
      {"Block", {16777216, 0, 0}, identity},                        // 2^24: floats
      {"Block", {-0.0f, 7, 7}, identity},                           // -0 keeps its sign: floats
      {"Block", {1.5f, 2, 3}, glm::quat(0.5f, 0.5f, -0.5f, 0.5f)},  // float and rotation
      {"Block", {5, 5, 5}, identity},                               // cells again after floats
  };
  std::vector<uint32_t> netIds;
  auto spawn = [&](const char* templateName, glm::vec3 position, glm::quat rotation) {
    GameObject* object = Templates().Instantiate(*server_.scene, Templates().Find(templateName)->assetId, position, rotation);
    if (auto* health = object->GetComponent<BlockHealth>()) {
      health->healthMax = 300 + static_cast<uint32_t>(netIds.size());
      health->health = static_cast<uint32_t>(netIds.size());
    }
    netIds.push_back(server.Spawn(*object));
    return object;
  };
  for (const Case& c : cases) {
    spawn(c.templateName, c.position, c.rotation);
    if (netIds.size() == 4) {
      // A spawn whose state cannot be written is not sent, and the spawns after it still read.
      GameObject* unsendable = Templates().Instantiate(*server_.scene, Templates().Find("Thing")->assetId, {1, 1, 1});
      unsendable->GetComponent<Counter>()->sync.label = std::string(40000, 'x');
      server.Spawn(*unsendable);
    }
  }
  // Two Things out of range, then shown newest first: the net id difference goes negative.
  GameObject* older = spawn("Thing", {500, 0, 0}, identity);
  GameObject* newer = spawn("Thing", {501, 0, 0}, identity);
  newer->transform.position = {2, -1, 0};
  server.RebuildObservers(*newer->GetComponent<NetworkIdentity>(), false);
  older->transform.position = {-3, 1, 0};
  server.RebuildObservers(*older->GetComponent<NetworkIdentity>(), false);

  auto& client = a.manager->ClientObjects();
  ASSERT_TRUE(PumpUntil([&] { return client.Find(netIds.back() - 1) != nullptr; }));
  EXPECT_EQ(log_.CountStartingWith("spawn of Thing cannot be sent: string of 40000 bytes"), 1u);
  for (uint32_t netId : netIds) {
    const GameObject& sent = server.Find(netId)->Object();
    NetworkIdentity* copy = client.Find(netId);
    ASSERT_NE(copy, nullptr) << netId;
    const GameObject& got = copy->Object();
    EXPECT_EQ(got.assetId, sent.assetId) << netId;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(test::SameBits(got.transform.position[i], sent.transform.position[i])) << netId << " " << i;
    }
    EXPECT_EQ(got.transform.rotation, sent.transform.rotation) << netId;
    EXPECT_FALSE(copy->isLocalPlayer);
    if (auto* health = got.GetComponent<BlockHealth>()) {
      EXPECT_EQ(health->healthMax, sent.GetComponent<BlockHealth>()->healthMax);
      EXPECT_EQ(health->health, sent.GetComponent<BlockHealth>()->health);
    }
  }
  EXPECT_EQ(client.LocalPlayer()->Object().transform.position, glm::vec3(0.25f, 0, 0));
}

TEST_F(ReplicationTest, ABurstOfSpawnsSpreadsOverFramesAndArrivesWhole) {
  Peer& a = JoinWithPlayer({0, 0, 0});
  auto& server = server_.manager->ServerObjects();
  NetConnection* toClient = server.Find(a.manager->ClientObjects().LocalPlayer()->netId)->connectionToClient;
  ASSERT_NE(toClient, nullptr);
  const ServerConfig config;
  std::vector<uint32_t> netIds;
  for (uint32_t i = 0; i < 2000; ++i) {
    const glm::vec3 cell(static_cast<float>(i % 50), static_cast<float>(i / 50), 7.0f);
    GameObject* object = Templates().Instantiate(*server_.scene, Templates().Find("Block")->assetId, cell);
    auto* health = object->GetComponent<BlockHealth>();
    health->healthMax = 1000 + i;
    health->health = i;
    netIds.push_back(server.Spawn(*object));
  }
  // Each frame hands the connection's transport at most its budget (and the packet that passes
  // it); the rest waits for the next frames.
  int frames = 0;
  uint64_t sent = toClient->BytesSent();
  do {
    Frame();
    ++frames;
    ASSERT_LE(toClient->BytesSent() - sent, config.sendBytesPerFrame + SendQueue::kPacketBytes);
    sent = toClient->BytesSent();
  } while (toClient->PendingSendBytes() > 0 && frames < 100);
  EXPECT_GE(frames, 4);
  auto& client = a.manager->ClientObjects();
  ASSERT_TRUE(PumpUntil([&] { return client.Find(netIds.back()) != nullptr; }));
  for (uint32_t netId : netIds) {
    const GameObject& original = server.Find(netId)->Object();
    NetworkIdentity* copy = client.Find(netId);
    ASSERT_NE(copy, nullptr) << netId;
    EXPECT_EQ(copy->Object().transform.position, original.transform.position) << netId;
    EXPECT_EQ(copy->Object().GetComponent<BlockHealth>()->health, original.GetComponent<BlockHealth>()->health) << netId;
    EXPECT_EQ(copy->Object().GetComponent<BlockHealth>()->healthMax, original.GetComponent<BlockHealth>()->healthMax) << netId;
  }
}

TEST_F(ReplicationTest, AGarbledSpawnEndsTheConnectionWithOneWarning) {
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", {128 | 4, 2}, "read past end"},
      {"asset id and a recent slot", {16 | 8, 2, 0, 0, 0, 0, 0, 0, 0}, "spawn flags 24 give an asset id and a recent slot"},
      // From the player's cell (0, 0, 0) by +2^24: not an exactly representable coordinate.
      {"coordinate out of range", {128 | 4, 251, 0, 0, 0, 2, 0, 0}, "spawn position coordinate 16777216 out of range"},
  };
  for (const Case& c : cases) {
    Peer& peer = JoinWithPlayer({0, 0, 0});
    NetConnection* toClient = server_.manager->ServerObjects().Find(peer.manager->ClientObjects().LocalPlayer()->netId)->connectionToClient;
    ASSERT_NE(toClient, nullptr);
    size_t before = log_.CountStartingWith("read error from connection 0 (127.0.0.1:");
    NetWriter payload;
    payload.WriteBytes(c.payload);
    toClient->SendPayload(SpawnMsg::MsgId, payload, kChannelReliable);
    ASSERT_TRUE(PumpUntil([&] { return !peer.manager->Client().Connected(); })) << c.what;
    EXPECT_EQ(log_.CountStartingWith("read error from connection 0 (127.0.0.1:"), before + 1) << c.what;
    std::vector<std::string> lines = log_.Lines();
    auto line = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("read error", 0) == 0; });
    ASSERT_NE(line, lines.rend());
    EXPECT_NE(line->find(c.reason), std::string::npos) << *line;
    EXPECT_TRUE(peer.manager->ClientObjects().Objects().empty()) << c.what;
  }
}

}  // namespace
}  // namespace vox
