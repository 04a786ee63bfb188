/*
 * Pins down the byte layout of the session messages and the text rules for character names.
 * Messages are serialized, framed and compared with literal bytes, while hand-written payloads go
 * straight to Deserialize to test odd and truncated input. A failure in the byte comparisons means
 * that peers built before and after the change no longer understand each other.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/MessageFrame.h"
#include "game/common/Utils.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionMessages.h"

namespace vox {
namespace {

using Bytes = std::vector<uint8_t>;

// Serializes the payload on its own first, because the frame puts its length ahead of it. A frame
// is length, message id, payload, with both numbers two bytes, low byte first.
template <class Message>
Bytes Framed(const Message& message) {
  NetWriter payload;
  message.Serialize(payload);
  NetWriter packet;
  EXPECT_TRUE(AppendFrame(packet, Message::MsgId, payload.Bytes()));
  return packet.Bytes();
}

TEST(SessionMessages, ExactBytesOnTheWire) {
  LoginMsg login;
  login.id = "alice";
  // Length 7 is the two-byte count plus five letters; 0xE8, 0x03 is id 1000.
  EXPECT_EQ(Framed(login), (Bytes{7, 0, 0xE8, 0x03, 5, 0, 'a', 'l', 'i', 'c', 'e'}));

  EXPECT_EQ(Framed(LoginOkMsg{}), (Bytes{0, 0, 0xD1, 0x07}));

  ErrorMsg error;
  error.text = "invalid id";
  error.causesDisconnect = true;
  EXPECT_EQ(Framed(error),
            (Bytes{13, 0, 0xD0, 0x07, 10, 0, 'i', 'n', 'v', 'a', 'l', 'i', 'd', ' ', 'i', 'd', 1}));

  LoginMsg absent;  // an absent name is count 0
  EXPECT_EQ(Framed(absent), (Bytes{2, 0, 0xE8, 0x03, 0, 0}));
}

TEST(SessionMessages, ErrorMsgFlagOtherThanOneReadsAsNoDisconnect) {
  const Bytes payload = {2, 0, 'h', 'i', 2};
  NetReader reader(payload);
  ErrorMsg message;
  message.Deserialize(reader);
  EXPECT_EQ(message.text, "hi");
  EXPECT_FALSE(message.causesDisconnect);
}

TEST(SessionMessages, ShortPayloadIsAReadError) {
  // The count promises ten bytes but two follow, so the read must throw rather than return a
  // shortened text.
  const Bytes payload = {10, 0, 'i', 'n'};
  NetReader reader(payload);
  ErrorMsg message;
  EXPECT_THROW(message.Deserialize(reader), NetReadError);
}

TEST(CharName, Rule) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"Bob_42", true},  {"a", true},          {"ABCDEFGHIJKLMNOP", true}, {"under_score", true},
      {"", false},       {"   ", false},       {"two words", false},        {"hy-phen", false},
      {"caf\xC3\xA9", false},                  {"alice\n", false},          {"alice\r\n", false},
      {"\talice", false}, {"dot.name", false}, {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkManagerSandbox::IsValidCharName(c.name), c.valid) << '"' << c.name << '"';
  }
}

TEST(CharName, LengthCountsCharactersNotBytes) {
  EXPECT_EQ(CountCharacters("alice"), 5u);
  EXPECT_EQ(CountCharacters("\xC3\xA9\xC3\xA9"), 2u);       // two accented letters, four bytes
  EXPECT_EQ(CountCharacters("\xF0\x9F\x98\x80"), 1u);       // one four-byte character
  // 0xFF can never start a character, and 0xC3 lacks its second byte.
  EXPECT_EQ(CountCharacters("\xFF\xC3"), 2u);               // broken bytes count one each
  EXPECT_TRUE(IsNullOrWhiteSpace(" \t\r\n"));
  EXPECT_TRUE(IsNullOrWhiteSpace("\xC2\xA0"));              // no-break space
  EXPECT_FALSE(IsNullOrWhiteSpace(" a "));
  // The result takes the divisor's sign, whereas -1 % 8 in C++ is -1.
  EXPECT_EQ(Mod(-1, 8), 7);
}

}  // namespace
}  // namespace vox
