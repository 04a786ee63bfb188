// The game-message recipe: a scratch message struct with its write and read side by side, its
// exact bytes, and its handler registered on the game's server for logged-in connections only,
// sent by the game's own client over real UDP at 127.0.0.1.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/MessageFrame.h"
#include "engine/net/MessageHandlers.h"
#include "session/SessionFixture.h"

namespace vox {
namespace {

//   WaveMsg 1001  client -> server  emote: string, times: packed i32
struct WaveMsg {
  static constexpr int16_t MsgId = 1001;
  std::string emote;
  int32_t times = 1;
  void Serialize(NetWriter& writer) const {
    writer.WriteString(emote);
    writer.WritePackedI32(times);
  }
  // Reads in the order Serialize writes, because the bytes carry no field names; swapping the two
  // reads would take times from the string's length bytes.
  void Deserialize(NetReader& reader) {
    emote = reader.ReadString();
    times = reader.ReadPackedI32();
  }
};

// "hi" becomes a two-byte length, low byte first (02 00), then its two characters, and 3 packs
// into the single byte 03. AtEnd then shows that Deserialize consumes exactly what Serialize
// wrote.
TEST(WaveMsg, ItsBytesAreItsFieldsInOrder) {
  NetWriter writer;
  WaveMsg{"hi", 3}.Serialize(writer);
  EXPECT_EQ(writer.Bytes(), (std::vector<uint8_t>{0x02, 0x00, 'h', 'i', 0x03}));
  WaveMsg read;
  NetReader reader(writer.Bytes());
  read.Deserialize(reader);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read.emote, "hi");
  EXPECT_EQ(read.times, 3);
}

class WaveRecipeTest : public SessionFixture {
 protected:
  // The base set-up comes first because the registration below goes through server_.session.
  void SetUp() override {
    SessionFixture::SetUp();
    server_.session->Server().handlers.Register(
        WaveMsg::MsgId,
        [this](NetConnection& connection, NetReader& reader) {
          WaveMsg message;
          message.Deserialize(reader);
          waves_.push_back(message);
          senders_.push_back(&connection);
        },
        Admission::Authenticated);
  }
  std::vector<WaveMsg> waves_;
  // Filled in step with waves_, so senders_[i] is the connection that sent waves_[i]; the pointers
  // are not owned.
  std::vector<NetConnection*> senders_;
};

TEST_F(WaveRecipeTest, ALoggedInClientsMessageIsHandledOnTheServer) {
  Peer& alice = Client("alice");
  ASSERT_TRUE(PumpUntil([&] { return alice.Local() != nullptr; }));
  ASSERT_TRUE(alice.session->Client().Connection()->Send(WaveMsg{"bow", 2}));
  ASSERT_TRUE(PumpUntil([&] { return !waves_.empty(); }));
  ASSERT_EQ(waves_.size(), 1u);
  EXPECT_EQ(waves_[0].emote, "bow");
  EXPECT_EQ(waves_[0].times, 2);
  ASSERT_NE(PlayerObject("alice"), nullptr);
  EXPECT_EQ(PlayerObject("alice")->ConnectionToClient(), senders_[0]) << "the handler hears which connection sent it";
}

TEST_F(WaveRecipeTest, BeforeTheLoginTheMessageIsRefusedAndTheConnectionStays) {
  test::RawEnetPeer raw(port_);
  raws_.push_back(&raw);
  ASSERT_TRUE(PumpUntil([&] { return raw.connected; }));
  NetWriter payload;
  WaveMsg{"sneak", 1}.Serialize(payload);
  NetWriter packet;
  ASSERT_TRUE(AppendFrame(packet, WaveMsg::MsgId, payload.Bytes()));
  raw.Send(packet.Bytes());
  // The log line shows that the message reached the server; without this wait, an empty waves_
  // could just mean that the packet was still on its way.
  ASSERT_TRUE(PumpUntil([&] { return log_.CountStartingWith("message type 1001 from connection ") == 1; }));
  // Pumping on gives a late handler call or a disconnect time to show before the checks.
  PumpFor(10);
  EXPECT_TRUE(waves_.empty());
  EXPECT_FALSE(raw.disconnected);
  // raws_ holds the address of the local raw, so it is emptied before raw goes out of scope.
  raws_.clear();
}

}  // namespace
}  // namespace vox
