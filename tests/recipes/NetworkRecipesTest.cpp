// The command and replicated-field recipes, end to end: the scratch Lantern's command sent from
// the owner's client copy runs on the server, and its fields reach the client copies, over the
// session layer on real UDP at 127.0.0.1.
#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "recipes/Lantern.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TrustingNetworkManager.h"

namespace vox::test {
namespace {

// The field table gives each member the bit of its place, and the log names them.
static_assert(LanternFields::Bit<&LanternSync::brightness> == 1 && LanternFields::Bit<&LanternSync::lit> == 2);

const TemplateRegistry& LanternTemplates() {
  static const TemplateRegistry registry = [] {
    TemplateRegistry built;
    built.Register("Lantern", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<Lantern>();
    });
    return built;
  }();
  return registry;
}

struct LanternPeer {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  NetworkManager* manager = nullptr;
};

class LanternRecipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = MakePeer();
    server_.manager->networkPort = 0;
    ASSERT_TRUE(server_.manager->StartServer());
  }
  void TearDown() override {
    for (LanternPeer& client : clients_) client.scene->Clear();
    server_.scene->Clear();
  }
  LanternPeer MakePeer() {
    LanternPeer peer;
    peer.scene->templates = &LanternTemplates();
    peer.manager = &peer.scene->CreateObject("NetworkManager").AddComponent<TrustingNetworkManager>();
    return peer;
  }
  // A client that connects, marks itself ready and owns a new Lantern on the server.
  LanternPeer& JoinWithLantern() {
    clients_.push_back(MakePeer());
    LanternPeer& peer = clients_.back();
    peer.manager->networkAddress = "127.0.0.1:" + std::to_string(server_.manager->Server().Port());
    EXPECT_TRUE(peer.manager->StartClient());
    EXPECT_TRUE(PumpUntil([&] { return peer.manager->Client().Connected(); }));
    peer.manager->ClientReady(*peer.manager->Client().Connection());
    NetConnection* waiting = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
      for (NetConnection* c : server_.manager->Server().Connections()) {
        if (c->isReady && server_.manager->ServerObjects().PlayerObjects(*c).empty()) waiting = c;
      }
      return waiting != nullptr;
    }));
    if (waiting == nullptr) return peer;
    GameObject* lantern = LanternTemplates().Instantiate(*server_.scene, LanternTemplates().Find("Lantern")->assetId);
    EXPECT_TRUE(server_.manager->ServerObjects().AddPlayerForConnection(*waiting, *lantern));
    EXPECT_TRUE(PumpUntil([&] { return peer.manager->ClientObjects().LocalPlayer() != nullptr; }));
    return peer;
  }
  // A joined client's own lantern, and the server's object behind it.
  struct Owned {
    LanternPeer* peer = nullptr;
    Lantern* copy = nullptr;
    Lantern* served = nullptr;
  };
  Owned JoinOwning() {
    Owned owned;
    owned.peer = &JoinWithLantern();
    owned.copy = Own(*owned.peer);
    if (owned.copy != nullptr) owned.served = OnServer(owned.copy->NetId());
    return owned;
  }
  static Lantern* Own(const LanternPeer& peer) {
    NetworkIdentity* identity = peer.manager->ClientObjects().LocalPlayer();
    return identity != nullptr ? identity->Object().GetComponent<Lantern>() : nullptr;
  }
  static Lantern* Copy(const LanternPeer& peer, uint32_t netId) {
    NetworkIdentity* identity = peer.manager->ClientObjects().Find(netId);
    return identity != nullptr ? identity->Object().GetComponent<Lantern>() : nullptr;
  }
  Lantern* OnServer(uint32_t netId) const {
    NetworkIdentity* identity = server_.manager->ServerObjects().Find(netId);
    return identity != nullptr ? identity->Object().GetComponent<Lantern>() : nullptr;
  }
  bool PumpUntil(const std::function<bool()>& condition) {
    return test::PumpUntil(
        [this] {
          server_.scene->RunFrame(0.02);
          for (LanternPeer& client : clients_) client.scene->RunFrame(0.02);
        },
        condition);
  }

  LogCapture log_;
  LanternPeer server_;
  std::deque<LanternPeer> clients_;
};

TEST_F(LanternRecipeTest, TheOwnersCommandRunsOnTheServerAndItsFieldsComeBack) {
  const Owned owner = JoinOwning();
  Lantern* mine = owner.copy;
  Lantern* served = owner.served;
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(served, nullptr);
  ASSERT_NE(served, mine) << "the client copy is an object of the client's scene";

  mine->CmdLight(7);
  ASSERT_TRUE(PumpUntil([&] { return served->sync.brightness == 7; }));
  EXPECT_TRUE(served->sync.lit);
  ASSERT_TRUE(PumpUntil([&] { return mine->sync.brightness == 7 && mine->sync.lit; }))
      << "both fields changed by the command travel back to the owner";

  // The body's check refuses a value out of its range; the next good call still runs.
  mine->CmdLight(99);
  mine->CmdLight(3);
  ASSERT_TRUE(PumpUntil([&] { return served->sync.brightness == 3; }));
  EXPECT_TRUE(PumpUntil([&] { return mine->sync.brightness == 3; }));
}

TEST_F(LanternRecipeTest, AServerChangeReachesEveryCopyAndALateJoinerGetsItWhole) {
  const Owned first = JoinOwning();
  Lantern* firstOwn = first.copy;
  Lantern* served = first.served;
  ASSERT_NE(served, nullptr);

  served->SetBrightness(4);
  EXPECT_EQ(served->DirtyFieldNames(served->DirtyBits()), "brightness");
  ASSERT_TRUE(PumpUntil([&] { return firstOwn->sync.brightness == 4; }));
  EXPECT_FALSE(firstOwn->sync.lit) << "a field whose bit was not set keeps its value";

  // A client that comes later is sent the initial state: every field, whatever was marked.
  served->DoLight(5);
  LanternPeer& second = JoinWithLantern();
  Lantern* secondsCopy = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (secondsCopy = Copy(second, served->NetId())) != nullptr; }));
  EXPECT_EQ(secondsCopy->sync.brightness, 5);
  EXPECT_TRUE(secondsCopy->sync.lit);
}

}  // namespace
}  // namespace vox::test
