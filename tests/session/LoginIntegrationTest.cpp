// A server and clients in one process, over real UDP on 127.0.0.1.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "game/entities/Player.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/NetworkPosition.h"
#include "game/session/NetworkTime.h"
#include "game/session/SessionScene.h"
#include "game/session/SessionMessages.h"
#include "session/SessionFixture.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/Process.h"
#include "support/RawEnetPeer.h"

namespace vox {
namespace {

// The tests drive the server and its clients from a single thread: a test changes something, then
// pumps frames until the effect shows up at the other end, so an assertion placed right after a
// call checks what that call did by itself. Popups and client objects show the client's view,
// while PlayerObject, InLobby, the log lines and the character files show the server's.
class LoginTest : public SessionFixture {};

TEST_F(LoginTest, EachRefusalGivesItsPopupAndTheServerKeepsAnswering) {
  struct Case {
    std::string name;
    std::string popup;  // empty: accepted
    std::string logLine;
  };
  // The length limit lies between the second and third rows: 16 characters pass, 17 do not. The
  // fourth row breaks both rules, with 17 characters and hyphens, and expects the length message,
  // so the length has to be checked before the characters.
  const Case cases[] = {
      {"Alice_01", "", "login successful: Alice_01"},
      {"ABCDEFGHIJKLMNOP", "", "login successful: ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOPQ", "charname too long", "charname too long: ABCDEFGHIJKLMNOPQ"},
      {"bad-name-of-17-ch", "charname too long", "charname too long: bad-name-of-17-ch"},
      {"", "invalid id", "invalid charname for: "},
      {"   ", "invalid id", "invalid charname for:    "},
      {"two words", "invalid id", "invalid charname for: two words"},
      {"hy-phen", "invalid id", "invalid charname for: hy-phen"},
      {"J\xC3\xBCrgen", "invalid id", "invalid charname for: J\xC3\xBCrgen"},
      {"carl\n", "invalid id", "invalid charname for: carl\\n"},  // logged escaped: no forged line
  };
  // One server takes the whole table in turn, so a refusal that harmed it would make the later
  // rows fail too.
  for (const auto& c : cases) {
    Peer& client = Client(c.name);
    if (c.popup.empty()) {
      ASSERT_TRUE(PumpUntil([&] { return PlayerObject(c.name) != nullptr; })) << c.name;
      EXPECT_FALSE(client.login->shown);  // hidden once the login is accepted
      EXPECT_FALSE(client.popup->shown);
      EXPECT_TRUE(client.session->Client().Connected());
    } else {
      // A refused client ends its own session, and the popup then joins the reason and the
      // disconnect notice in one text.
      ASSERT_TRUE(PumpUntil([&] { return !client.session->IsClientActive(); })) << c.name;
      EXPECT_EQ(client.popup->text, c.popup + ";\nDisconnected.") << c.name;
      EXPECT_TRUE(client.login->shown);
    }
    EXPECT_TRUE(log_.Has(c.logLine)) << c.logLine;
    EXPECT_TRUE(server_.session->IsServerActive());
  }
}

// A name moves from the lobby to a player object during login, so the duplicate check has to look
// in both places. alice tests the second place, carol the first.
TEST_F(LoginTest, NameInUseByLobbyOrPlayerObjectIsRefusedButOtherCaseIsNot) {
  Peer& first = Client("alice");  // logs in and gets its player object
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("alice") != nullptr; }));
  EXPECT_FALSE(InLobby("alice"));
  test::RawEnetPeer waiting(port_);  // logs in as carol and never asks for a player: stays in the lobby
  // The list belongs to the fixture and holds plain pointers, while the peer is a local of this
  // test.
  raws_.push_back(&waiting);
  ASSERT_TRUE(PumpUntil([&] { return waiting.connected; }));
  // A frame is a little-endian payload length, a little-endian type and the payload. Here the
  // length is 7, the type is 0x03E8 = 1000, and the payload is a two-byte string length of 5
  // followed by the five letters: 2 + 5 = 7.
  waiting.Send({7, 0, 0xE8, 0x03, 5, 0, 'c', 'a', 'r', 'o', 'l'});
  ASSERT_TRUE(PumpUntil([&] { return InLobby("carol"); }));

  Peer& again = Client("alice");
  Peer& holder = Client("carol");
  Peer& otherCase = Client("Alice");
  // The third client is part of the same wait: its name differs from alice in case alone and must
  // get a player of its own.
  ASSERT_TRUE(PumpUntil([&] {
    return !again.session->IsClientActive() && !holder.session->IsClientActive() && PlayerObject("Alice") != nullptr;
  }));
  EXPECT_EQ(again.popup->text, "already logged in;\nDisconnected.");
  EXPECT_EQ(holder.popup->text, "already logged in;\nDisconnected.");
  EXPECT_TRUE(log_.Has("charname already logged in: alice"));
  EXPECT_TRUE(log_.Has("charname already logged in: carol"));
  EXPECT_TRUE(first.session->Client().Connected());
  EXPECT_FALSE(otherCase.popup->shown);
  // The peer dies with this test body, so its pointer has to leave the fixture's list first.
  raws_.clear();
}

TEST_F(LoginTest, NewCharacterIsCreatedOnceSavedOnLeavingAndLoadedNextTime) {
  Peer& client = Client("dave");
  ASSERT_TRUE(PumpUntil([&] { return client.session->ClientObjects().LocalPlayer() != nullptr; }));
  EXPECT_TRUE(log_.Has("add dave"));
  EXPECT_FALSE(InLobby("dave"));  // the lobby entry leaves once the player object is handed over
  // The file is written off the main loop, soon after.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(dataDir_ / "Database" / "Characters" / "dave"); }));
  Player* player = PlayerObject("dave");
  ASSERT_NE(player, nullptr);
  // Created at full health with the default equipment's bonus, but the load caps the stored
  // health at the maximum without equipment (the lists are filled after the health).
  EXPECT_EQ(player->healthMax(), player->baseHealthMax + 3);
  EXPECT_EQ(player->health(), player->baseHealthMax);
  // Set on the server's object, so the value can reach the second login only through the saved
  // character.
  player->DoToolbarSelect(5);

  client.session->StopClient();
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("dave") == nullptr; }));
  EXPECT_TRUE(PumpUntil([&] { return log_.Has("saved:dave"); }));

  Peer& again = Client("dave");
  ASSERT_TRUE(PumpUntil([&] { return again.session->ClientObjects().LocalPlayer() != nullptr; }));
  auto* local = again.session->ClientObjects().LocalPlayer()->Object().GetComponent<Player>();
  // Read from the client's copy, so the 5 has gone through the save, the load and the replication
  // to the owner.
  EXPECT_EQ(local->toolbarSelection(), 5);
  // Two logins but one such line: a start position is picked when the character is created, not
  // when it is loaded.
  EXPECT_EQ(log_.Count("TODO verify that startpos is not inside a block or prevent from building one there"), 1u);
}

TEST_F(LoginTest, LeavingAndComingBackAtOnceGetsWhatTheCharacterLeftWith) {
  // A pointer rather than a reference, because each round moves it on to the client that logged in
  // anew.
  Peer* client = &Client("kim");
  ASSERT_TRUE(PumpUntil([&] { return client->Local() != nullptr; }));
  // Two rounds with different values: in the second, an outdated file would still give 6 where 2
  // is expected.
  for (const int selection : {6, 2}) {
    PlayerObject("kim")->DoToolbarSelect(selection);
    client->session->StopClient();
    // The old player object has to be gone first, or the new login would be refused as already
    // logged in.
    ASSERT_TRUE(PumpUntil([&] { return PlayerObject("kim") == nullptr; }));
    // No wait for "saved:kim": the login finds the save queued or written, never the older file.
    client = &Client("kim");
    ASSERT_TRUE(PumpUntil([&] { return client->Local() != nullptr; }));
    EXPECT_EQ(PlayerObject("kim")->toolbarSelection(), selection);
  }
}

TEST_F(LoginTest, LateJoinerGetsPositionNameAndServerClock) {
  Peer& a = Client("early");
  ASSERT_TRUE(PumpUntil([&] { return a.session->ClientObjects().LocalPlayer() != nullptr; }));
  Player* early = PlayerObject("early");
  // The offset makes the current position differ from the spawn position, so a joiner that was
  // sent the old one fails the comparison below.
  const glm::vec3 moved = early->Object().transform.position + glm::vec3(1.5f, 0.0f, 0.5f);
  early->Object().transform.position = moved;  // moved after its spawn
  // Only the server's scene runs here: 200 frames of 0.01 s put it about 2 s ahead, ten times the
  // tolerance of the clock check below.
  for (int i = 0; i < 200; ++i) server_.scene->RunFrame(0.01);  // server clock runs ahead

  // The offset is static and so shared by all clients in the process. Clearing it keeps a value
  // left by the first client from passing the check for the second.
  NetworkTime::offset = 0.0;
  Peer& b = Client("late");
  uint32_t earlyId = early->NetId();
  ASSERT_TRUE(PumpUntil([&] { return b.session->ClientObjects().Find(earlyId) != nullptr; }));
  GameObject& seen = b.session->ClientObjects().Find(earlyId)->Object();
  EXPECT_EQ(seen.name, "early");
  EXPECT_EQ(seen.transform.position, moved);
  double serverClock = server_.scene->clock.time;
  EXPECT_NEAR(NetworkTime::Time(*b.scene), serverClock, 0.2);
}

TEST_F(LoginTest, PlayersObserveEachOtherWithinRangeOfTheirColliders) {
  Peer& a = Client("near");
  Peer& b = Client("far");
  ASSERT_TRUE(PumpUntil([&] {
    return a.session->ClientObjects().LocalPlayer() != nullptr && b.session->ClientObjects().LocalPlayer() != nullptr;
  }));
  Player* nearPlayer = PlayerObject("near");
  Player* farPlayer = PlayerObject("far");
  nearPlayer->Object().transform.position = {0, 1, 0};
  uint32_t farId = farPlayer->NetId();
  // The body is a capsule of radius 0.4 standing on the position (segment 0.4 to 1.4 above it):
  // at the same height its nearest point is sqrt(x^2 + 0.4^2) - 0.4 away.
  struct Case {
    float gap;  // distance to the nearest point of the other's collider
    bool seen;
  };
  // The last case repeats the first, so the player has to appear, vanish and appear again.
  for (const Case& c : {Case{9.9f, true}, Case{10.5f, false}, Case{9.9f, true}}) {
    // Solves the distance formula above for x. For a gap of 9.9, r is 10.3 and x = sqrt(106.09 -
    // 0.16), about 10.29; for 10.5, r is 10.9 and x is about 10.89. Measuring between the
    // positions instead would give these larger numbers.
    float r = c.gap + 0.4f;
    farPlayer->Object().transform.position = {std::sqrt(r * r - 0.16f), 1, 0};
    // Observers are kept per object, so both are rebuilt, at once and with the new positions in
    // place.
    for (NetworkIdentity* identity : {nearPlayer->Identity(), farPlayer->Identity()}) {
      server_.session->ServerObjects().RebuildObservers(*identity, false);
    }
    ASSERT_TRUE(PumpUntil([&] { return (a.session->ClientObjects().Find(farId) != nullptr) == c.seen; })) << c.gap;
  }
}

TEST_F(LoginTest, GarbledCharacterFileIsLeftAloneAndRefused) {
  auto folder = dataDir_ / "Database" / "Characters";
  std::filesystem::create_directories(folder);
  const std::string garbage = "<character><position>not xml";
  {
    // The inner block closes the stream, so the whole text is on disk before the client logs in.
    std::ofstream out(folder / "erin", std::ios::binary);
    out << garbage;
  }
  Peer& client = Client("erin");
  ASSERT_TRUE(PumpUntil([&] { return !client.session->IsClientActive(); }));
  EXPECT_EQ(client.popup->text, "AddPlayer: failed to load or create;\nDisconnected.");
  std::ifstream in(folder / "erin", std::ios::binary);
  // Compared byte for byte: an unreadable file must not be replaced by a fresh character, which
  // would destroy what could still be recovered.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), garbage);
  EXPECT_EQ(log_.CountStartingWith("character file " + (folder / "erin").string() + " cannot be read"), 1u);
  EXPECT_FALSE(InLobby("erin"));
  EXPECT_EQ(server_.scene->Find("erin"), nullptr);  // no half-built player left behind
}

TEST_F(LoginTest, PeriodicSaveIsSpreadOverFramesAndSavesEachPlayerOnce) {
  const char* names[] = {"hal", "ida", "jon"};
  for (const char* name : names) Client(name);
  ASSERT_TRUE(PumpUntil([&] {
    return std::all_of(std::begin(names), std::end(names), [&](const char* n) { return PlayerObject(n) != nullptr; });
  }));
  server_.session->SavePlayers();
  server_.session->SavePlayers();  // a second round while the first runs restarts its list, no second task
  // Three and not six: the second call starts the list over instead of adding to it.
  EXPECT_EQ(server_.session->PendingSaves(), 3u);
  EXPECT_EQ(log_.CountStartingWith("saved:"), 0u);  // nothing in the timer's own frame
  ASSERT_TRUE(PumpUntil([&] { return server_.session->PendingSaves() == 0; }));
  // Nobody leaves during the test, so the saves that follow a logout cannot add to these counts.
  for (const char* name : names) EXPECT_EQ(log_.Count(std::string("saved:") + name), 1u) << name;
}

TEST_F(LoginTest, GracefulStopSavesEveryCharacter) {
  Peer& a = Client("fay");
  Peer& b = Client("gil");
  ASSERT_TRUE(PumpUntil([&] {
    return a.session->ClientObjects().LocalPlayer() != nullptr && b.session->ClientObjects().LocalPlayer() != nullptr;
  }));
  PlayerObject("fay")->DoToolbarSelect(3);
  server_.session->StopServer();
  // No frame is pumped after the stop, so the saves must be finished, file included, by the time
  // StopServer returns.
  EXPECT_TRUE(log_.Has("saved:fay"));
  EXPECT_TRUE(log_.Has("saved:gil"));
  std::ifstream in(dataDir_ / "Database" / "Characters" / "fay");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<toolbarSelection>3</toolbarSelection>"), std::string::npos);
}

TEST_F(LoginTest, PlayerRequestWithoutLoginIsRefused) {
  test::RawEnetPeer raw(port_);
  raws_.push_back(&raw);
  ASSERT_TRUE(PumpUntil([&] { return raw.connected; }));
  raw.Send({2, 0, 2, 0, 0, 0});  // AddPlayerMsg, slot 0
  ASSERT_TRUE(PumpUntil([&] { return !raw.received.empty(); }));
  ErrorMsg expected;
  expected.text = "AddPlayer: not in lobby";
  expected.causesDisconnect = true;
  // The received bytes still carry the frame header, so length and type have to be read, in that
  // order, before Deserialize can take the payload.
  NetReader frame(raw.received.front());
  // Two bytes of string length, the 23 characters of the text and one byte for the flag: 26.
  EXPECT_EQ(frame.ReadU16(), 2 + 23 + 1);
  EXPECT_EQ(frame.ReadI16(), ErrorMsg::MsgId);
  ErrorMsg got;
  got.Deserialize(frame);
  EXPECT_EQ(got.text, expected.text);
  EXPECT_TRUE(got.causesDisconnect);
  // The connection's name follows the text without a space, hence the joined word.
  EXPECT_EQ(log_.CountStartingWith("AddPlayer: not in lobbyconnection "), 1u);
  raws_.clear();
}

TEST_F(LoginTest, BarePeerGetsItsAnswerAndGarbageEndsOnlyItsOwnConnection) {
  Peer& good = Client("erin");
  ASSERT_TRUE(PumpUntil([&] { return PlayerObject("erin") != nullptr; }));

  test::RawEnetPeer bare(port_), unknown(port_), garbage(port_);
  // Three separate connections, so that what one of them sends can be told apart from its effect
  // on the others.
  raws_ = {&bare, &unknown, &garbage};
  ASSERT_TRUE(PumpUntil([&] { return bare.connected && unknown.connected && garbage.connected; }));

  // Nothing needed before a LoginMsg: the answer is the 4-byte LoginOkMsg.
  bare.Send({7, 0, 0xE8, 0x03, 5, 0, 'f', 'r', 'a', 'n', 'k'});
  // An unknown type id is skipped; the next frame of the same packet still runs.
  unknown.Send({1, 0, 0x39, 0x30, 0xAA, 6, 0, 0xE8, 0x03, 4, 0, 'g', 'u', 's', 's'});
  // A frame whose length runs past its packet.
  garbage.Send({200, 0, 0xE8, 0x03, 1, 2, 3});

  ASSERT_TRUE(PumpUntil([&] { return !bare.received.empty() && !unknown.received.empty() && garbage.disconnected; }));
  // An empty payload, so length 0, then the type 0x07D1 = 2001.
  EXPECT_EQ(bare.received.front(), (std::vector<uint8_t>{0, 0, 0xD1, 0x07}));
  EXPECT_TRUE(InLobby("frank"));
  // This login was the second frame of its packet, so its lobby entry proves that the unknown
  // frame was skipped by its stated length of 1.
  EXPECT_TRUE(InLobby("guss"));
  // The bytes 0x39 0x30 are 0x3039 in little-endian order, which is 12345.
  EXPECT_EQ(log_.CountStartingWith("no handler for message type 12345 from connection "), 1u);
  // The bad frame claims 200 bytes of payload where 3 follow.
  EXPECT_EQ(log_.CountStartingWith("read error from "), 1u);
  EXPECT_FALSE(unknown.disconnected);

  // Some more frames, so that harm reaching the ordinary client late would still be seen.
  PumpFor(20);
  EXPECT_TRUE(good.session->Client().Connected());
  EXPECT_NE(PlayerObject("erin"), nullptr);
  raws_.clear();
}

TEST_F(LoginTest, RefusedHostStopsItselfAndAHostCanStartAgain) {
  server_.session->StopServer();
  Peer host = MakePeer();
  // Port 0 lets the system choose a free port.
  host.session->networkPort = 0;
  host.session->id = "no good";
  // Differs from the 50 that a dedicated server sets, so an overwritten rate would show.
  host.scene->clock.targetFrameRate = 60;
  ASSERT_TRUE(host.session->StartHost());
  EXPECT_EQ(host.scene->clock.targetFrameRate, 60);  // a host keeps its frame rate
  EXPECT_FALSE(host.login->shown);
  // This host is a local of the test, so the test runs its frames itself, at most 200. The
  // condition is checked once more at the end, so the last frame counts as well.
  auto run = [&](const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) host.scene->RunFrame(0.01);
    return condition();
  };
  // When the host's own login is refused, the server half has to stop along with the client half.
  ASSERT_TRUE(run([&] { return !host.session->IsServerActive(); }));
  EXPECT_FALSE(host.session->IsClientActive());
  EXPECT_EQ(host.popup->text, "invalid id;\nDisconnected.");
  EXPECT_TRUE(host.login->shown);

  // Same run, a new host: the login handler is still in force, and the host's player is shared.
  host.session->id = "hank";
  ASSERT_TRUE(host.session->StartHost());
  ASSERT_TRUE(run([&] { return host.session->ClientObjects().LocalPlayer() != nullptr; }));
  NetworkIdentity* shared = host.session->ClientObjects().LocalPlayer();
  EXPECT_EQ(shared->Object().name, "hank");
  // One object plays both roles on a host; there is no separate client copy of it.
  EXPECT_TRUE(shared->isServer && shared->isClient);
  EXPECT_TRUE(host.session->IsClientReady());
  host.session->StopHost();
  // Started again with no frame in between, so StopHost itself must have released the name and the
  // old player.
  ASSERT_TRUE(host.session->StartHost());
  ASSERT_TRUE(run([&] { return host.session->ClientObjects().LocalPlayer() != nullptr; }));
  EXPECT_EQ(host.session->ClientObjects().LocalPlayer()->Object().name, "hank");
}

TEST_F(LoginTest, TheHostsRespawnEndsTheSessionAndAsksForTheFirstScene) {
  server_.session->StopServer();
  Peer host = MakePeer();
  host.session->networkPort = 0;
  host.session->id = "rita";
  ASSERT_TRUE(host.session->StartHost());
  auto run = [&](const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) host.scene->RunFrame(0.01);
    return condition();
  };
  ASSERT_TRUE(run([&] { return host.session->ClientObjects().LocalPlayer() != nullptr; }));
  Player* player = host.session->ClientObjects().LocalPlayer()->Object().GetComponent<Player>();
  ASSERT_NE(player, nullptr);
  // Empty beforehand, so the scene number found below can only come from the respawn.
  EXPECT_FALSE(host.scene->SceneToLoad().has_value());
  player->CmdRespawn();
  // An empty optional never equals 0, so this also proves that a scene was requested. No frame has
  // run since the call: on a host the command takes effect at once.
  EXPECT_EQ(host.scene->SceneToLoad(), 0);
  EXPECT_TRUE(log_.Has("TODO respawn"));
  EXPECT_FALSE(host.session->IsServerActive());
  EXPECT_FALSE(host.session->IsClientActive());
  EXPECT_FALSE(host.scene->QuitRequested()) << "loading a scene is not quitting";
}

TEST_F(LoginTest, DedicatedServerTicksAtTheFixedStepRate) {
  // 50 ticks per second correspond to a fixed step of 0.02 s.
  EXPECT_EQ(server_.scene->clock.targetFrameRate, 50);
  EXPECT_TRUE(log_.Has("server tick rate set to: 50 (1 / fixed physics step)"));
}

TEST_F(LoginTest, PortInUseIsRefusedWithTheReason) {
  Peer second = MakePeer();
  // The fixture's server is still running on this port.
  second.session->networkPort = port_;
  EXPECT_FALSE(second.session->StartServer());
  EXPECT_NE(second.session->LastError().find("in use"), std::string::npos) << second.session->LastError();
}

TEST_F(LoginTest, WrongChannelConfigurationIsReportedAndLeftAlone) {
  // A data folder of its own, since the fixture's server keeps running beside this one.
  Peer other = MakePeer(dataDir_ / "other");
  other.session->networkPort = 0;
  // Wrong in two ways: channel 0 has another kind and channel 1 does not exist. Both are reported,
  // yet the server starts and the list keeps its single entry.
  other.session->channels = {ChannelKind::Reliable};
  ASSERT_TRUE(other.session->StartServer());
  EXPECT_TRUE(log_.Has("NetworkManager channel 0 has to be ReliableFragmented"));
  EXPECT_TRUE(log_.Has("NetworkManager channel 1 has to be UnreliableFragmented"));
  EXPECT_EQ(other.session->channels.size(), 1u);
}

TEST_F(LoginTest, ClientToNowhereReportsAndShowsTheLoginScreenAgain) {
  server_.session->StopServer();
  Peer& client = Client("ivan");
  client.session->connectTimeoutMs = 300;
  // The fixture's client is stopped and started again so that the attempt under test begins with
  // the short timeout already set.
  client.session->StopClient();
  ASSERT_TRUE(client.session->StartClient());
  EXPECT_TRUE(client.session->IsConnecting());
  ASSERT_TRUE(PumpUntil([&] { return !client.session->IsClientActive(); }));
  EXPECT_FALSE(client.session->IsConnecting());
  EXPECT_TRUE(client.login->shown);
  EXPECT_EQ(client.popup->text, "no answer from the server;\nDisconnected.");
}

}  // namespace
}  // namespace vox
