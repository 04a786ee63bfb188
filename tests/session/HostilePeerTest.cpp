// A server under a hostile peer: floods of frames, messages its state does not allow, second
// players, connections that never log in, a full server, and log lines a peer could flood. Each
// over real ENet on 127.0.0.1, next to an ordinary client that must not notice.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/LayerMessages.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/ReplicationMessages.h"
#include "game/session/SessionMessages.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

// A message type nothing of the game uses, counted by a handler the test registers.
constexpr int16_t kCountedType = 31000;

// `count` frames of one type and payload in one packet.
std::vector<uint8_t> Frames(int16_t type, size_t count, const std::vector<uint8_t>& payload = {}) {
  NetWriter packet;
  for (size_t i = 0; i < count; ++i) AppendFrame(packet, type, payload);
  return {packet.Bytes().begin(), packet.Bytes().end()};
}

template <class Message>
std::vector<uint8_t> FrameOf(const Message& message) {
  NetWriter payload;
  message.Serialize(payload);
  NetWriter packet;
  AppendFrame(packet, Message::MsgId, payload.Bytes());
  return {packet.Bytes().begin(), packet.Bytes().end()};
}

class HostilePeerTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    server_.session->Server().handlers.Register(kCountedType, [this](NetConnection&, NetReader&) { ++counted_; });
  }
  test::RawEnetPeer& Raw() {
    owned_.push_back(std::make_unique<test::RawEnetPeer>(port_));
    raws_.push_back(owned_.back().get());
    return *owned_.back();
  }
  // A raw peer that the server has accepted, and the server's connection of it.
  std::pair<test::RawEnetPeer*, NetConnection*> Accepted() {
    test::RawEnetPeer& peer = Raw();
    const size_t before = server_.session->Server().Connections().size();
    EXPECT_TRUE(PumpUntil([&] { return peer.connected && server_.session->Server().Connections().size() > before; }));
    auto connections = server_.session->Server().Connections();
    return {&peer, connections.size() > before ? connections.back() : nullptr};
  }
  int Budget() const { return tuning_.GetInt("NetworkManager.maxMessagesPerFrame"); }
  bool HasLineWith(const std::string& text) const {
    for (const std::string& line : log_.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  int counted_ = 0;
  std::vector<std::unique_ptr<test::RawEnetPeer>> owned_;
};

TEST_F(HostilePeerTest, AFloodIsDispatchedAtTheBudgetOfAFrameInOrderWhileOthersAreServed) {
  test::RawEnetPeer& attacker = Raw();
  ASSERT_TRUE(PumpUntil([&] { return attacker.connected; }));
  constexpr int kFrames = 20000;  // 80 KB of empty frames in one packet
  attacker.Send(Frames(kCountedType, kFrames));
  ASSERT_TRUE(PumpUntil([&] { return counted_ > 0; }));
  EXPECT_LE(counted_, Budget());  // the frame that took the packet dispatched one budget's worth

  int before = counted_;
  server_.scene->RunFrame(0.01);
  EXPECT_EQ(counted_ - before, Budget());  // then one budget per frame, the rest waits

  Peer& alice = Client("alice");  // an ordinary player logs in meanwhile, at the usual pace
  ASSERT_TRUE(PumpUntil([&] { return alice.Local() != nullptr; }));
  EXPECT_LT(counted_, kFrames);
  ASSERT_TRUE(test::PumpUntil([&] { Frame(); }, [&] { return counted_ == kFrames; }, std::chrono::seconds(20)));
  EXPECT_TRUE(attacker.connected && !attacker.disconnected);  // slow is not abusive
}

TEST_F(HostilePeerTest, OneFramePerPacketGetsNoMoreThroughAFrameThanManyInOne) {
  auto [peer, connection] = Accepted();
  ASSERT_NE(connection, nullptr);
  constexpr int kPackets = 1000;
  for (int i = 0; i < kPackets; ++i) peer->Send(Frames(kCountedType, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all of them on the server's socket
  server_.scene->RunFrame(0.01);
  EXPECT_EQ(counted_, Budget());
  ASSERT_TRUE(test::PumpUntil([&] { Frame(); }, [&] { return counted_ == kPackets; }, std::chrono::seconds(20)));
}

TEST_F(HostilePeerTest, APeerWhoseBacklogPassesItsCapIsDroppedAsAbusive) {
  test::RawEnetPeer& attacker = Raw();
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return attacker.connected && alice.Local() != nullptr; }));
  // Five packets just under the packet limit: 1.25 MB waiting, over the 1 MiB cap.
  const size_t framesPerPacket = static_cast<size_t>(tuning_.GetInt("NetworkManager.maxPacketBytes")) / 4 - 1;
  for (int i = 0; i < 5; ++i) attacker.Send(Frames(kCountedType, framesPerPacket));
  ASSERT_TRUE(PumpUntil([&] { return HasLineWith("sends more than the server takes"); }));
  EXPECT_LT(counted_, static_cast<int>(5 * framesPerPacket));
  ASSERT_TRUE(PumpUntil([&] { return attacker.disconnected; }));
  EXPECT_TRUE(alice.session->Client().Connected());
}

TEST_F(HostilePeerTest, APacketOverTheLimitIsNeverJoinedNorDispatched) {
  test::RawEnetPeer& attacker = Raw();
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return attacker.connected && alice.Local() != nullptr; }));
  attacker.Send(Frames(kCountedType, 8 * 1024 * 1024 / 4));  // 8 MiB
  PumpFor(300);
  EXPECT_EQ(counted_, 0);
  EXPECT_TRUE(alice.session->Client().Connected());
  // The server still takes a normal packet from the same peer's neighbours.
  Peer& bob = Client("bob");
  ASSERT_TRUE(PumpUntil([&] { return bob.Local() != nullptr; }));
}

TEST_F(HostilePeerTest, MessagesTheConnectionsStateDoesNotAllowAreRefusedAtOnce) {
  auto [peer, connection] = Accepted();
  ASSERT_NE(connection, nullptr);
  test::RawEnetPeer& attacker = *peer;
  const std::string name = connection->ToString();

  // A command before any login: refused before its handler looks at it.
  CommandMsg command;
  command.netId = 1;
  command.key = 0x12345678u;
  attacker.Send(FrameOf(command));
  ASSERT_TRUE(PumpUntil([&] { return log_.Has("message type " + std::to_string(CommandMsg::MsgId) + " from " + name +
                                              " before its login; refused"); }));
  // A player request before any login: the popup that says so.
  attacker.Send(FrameOf(AddPlayerMsg{}));
  ASSERT_TRUE(PumpUntil([&] { return log_.Has("AddPlayer: not in lobby" + name); }));
  // Ready walks every spawned object: not before the login, and once after it.
  attacker.Send(FrameOf(ReadyMsg{}));
  ASSERT_TRUE(PumpUntil([&] { return log_.Has("message type " + std::to_string(ReadyMsg::MsgId) + " from " + name +
                                              " before its login; refused"); }));
  EXPECT_FALSE(connection->isReady);
  attacker.Send(FrameOf(LoginMsg{"mallory"}));
  attacker.Send(FrameOf(ReadyMsg{}));
  ASSERT_TRUE(PumpUntil([&] { return connection->isReady; }));
  attacker.Send(Frames(ReadyMsg::MsgId, 3));
  ASSERT_TRUE(PumpUntil([&] { return log_.Has(name + " said it is ready again; refused"); }));
  EXPECT_EQ(log_.Count(name + " said it is ready again; refused"), 3u);
  EXPECT_TRUE(connection->IsOpen());
}

TEST_F(HostilePeerTest, AConnectionHoldsOnePlayerAndASecondLoginOrRequestIsRefused) {
  struct Case {
    const char* player;
    bool newLogin;  // a login with another name first, else the player request alone
  };
  for (const Case c : {Case{"alice", true}, Case{"carl", false}}) {
    Peer& peer = Client(c.player);
    ASSERT_TRUE(PumpUntil([&] { return peer.Local() != nullptr; })) << c.player;
    NetConnection& toServer = *peer.session->Client().Connection();
    if (c.newLogin) toServer.Send(LoginMsg{"bob"});
    toServer.Send(AddPlayerMsg{});
    ASSERT_TRUE(PumpUntil([&] { return !peer.session->IsClientActive(); })) << c.player;
    EXPECT_EQ(peer.popup->text, "connection already has a player;\nDisconnected.") << c.player;
    EXPECT_EQ(PlayerObject("bob"), nullptr) << c.player;
    EXPECT_FALSE(InLobby("bob")) << c.player;
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "Database" / "Characters" / "bob")) << c.player;
    // The client left on the popup: its one player is saved.
    ASSERT_TRUE(PumpUntil([&] { return log_.Has(std::string("saved:") + c.player); })) << c.player;
  }
}

TEST_F(HostilePeerTest, BeforeItsPlayerRequestANewLoginStillReplacesTheLobbyEntry) {
  test::RawEnetPeer& peer = Raw();
  ASSERT_TRUE(PumpUntil([&] { return peer.connected; }));
  peer.Send(FrameOf(LoginMsg{"first"}));
  ASSERT_TRUE(PumpUntil([&] { return InLobby("first"); }));
  peer.Send(FrameOf(LoginMsg{"second"}));
  ASSERT_TRUE(PumpUntil([&] { return InLobby("second"); }));
  EXPECT_FALSE(InLobby("first"));
  peer.Send(FrameOf(AddPlayerMsg{}));
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("second") != nullptr; }));
  EXPECT_EQ(PlayerObject("first"), nullptr);
}

TEST_F(HostilePeerTest, ALinesFloodOfOnePeerWritesAFewLinesAndOneSummary) {
  auto [peer, connection] = Accepted();
  ASSERT_NE(connection, nullptr);
  test::RawEnetPeer& attacker = *peer;
  const std::string name = connection->ToString();
  attacker.Send(Frames(999, 1000));  // a type nothing handles
  PumpFor(40);
  const std::string skipped = "no handler for message type 999 from " + name + "; skipped";
  EXPECT_EQ(log_.Count(skipped), static_cast<size_t>(LogLimiter::kDefaultBurst));
  attacker.Disconnect();
  ASSERT_TRUE(PumpUntil([&] { return log_.CountStartingWith(name + ": ") > 0; }));
  EXPECT_EQ(log_.CountStartingWith(name + ": " + std::to_string(1000 - LogLimiter::kDefaultBurst) +
                                   " more log lines held back in the last "),
            1u);
}

class HostilePeerLimitsTest : public HostilePeerTest {
 protected:
  void Tune(Tuning& tuning) override {
    tuning.Set("loginTimeout", "0.3");
    tuning.Set("maxPlayers", "1");
    tuning.Set("maxConnections", "2");
  }
};

TEST_F(HostilePeerLimitsTest, AConnectionThatNeverLogsInIsClosedAfterTheTimeout) {
  test::RawEnetPeer& idle = Raw();
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return idle.connected && alice.Local() != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return idle.disconnected; }));
  EXPECT_TRUE(HasLineWith("did not log in within 0.3 s; closing it"));
  PumpFor(40);  // well past the timeout: a player who logged in stays
  EXPECT_TRUE(alice.session->Client().Connected());
}

TEST_F(HostilePeerLimitsTest, LoginsPastMaxPlayersAndConnectionsPastMaxConnectionsAreToldTheServerIsFull) {
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return alice.Local() != nullptr; }));
  Peer& bob = Client("bob");  // the second connection: room for it, but not for a second player
  ASSERT_TRUE(PumpUntil([&] { return !bob.session->IsClientActive(); }));
  EXPECT_EQ(bob.popup->text, "server is full;\nDisconnected.");
  EXPECT_TRUE(log_.Has("server full (1 players): login refused for: bob"));

  test::RawEnetPeer& second = Raw();  // fills the second connection
  ASSERT_TRUE(PumpUntil([&] { return second.connected; }));
  Peer& carl = Client("carl");  // a third connection: the transport tells it at once
  ASSERT_TRUE(PumpUntil([&] { return !carl.session->IsClientActive(); }));
  EXPECT_EQ(carl.popup->text, "server is full;\nDisconnected.");
  EXPECT_EQ(log_.CountStartingWith("server full (2 connections): refusing the connection from 127.0.0.1:"), 1u);
  EXPECT_TRUE(alice.session->Client().Connected());
}

TEST_F(HostilePeerTest, AnEstablishedConnectionOutlivesAServerFrameOfSixSeconds) {
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return alice.Local() != nullptr; }));
  // The server does not run for six seconds (a mass login, a big save); the client goes on.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  while (std::chrono::steady_clock::now() < until) {
    alice.scene->RunFrame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  PumpFor(50);
  EXPECT_TRUE(alice.session->Client().Connected());
  EXPECT_NE(PlayerObject("alice"), nullptr);
}

}  // namespace
}  // namespace vox
