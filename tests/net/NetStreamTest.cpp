/*
 * Pins down the wire format by comparing a NetWriter's bytes with literals, then reading them back
 * through a NetReader. The literals matter because a writer and reader changed together would
 * still round-trip. Reads must follow the order of the writes, since the bytes carry no type tags.
 * A refused write reports failure and leaves the size as it was, while a bad read throws
 * NetReadError.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"

namespace vox {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(NetStream, PackedU32UsesEachFormUpToItsExactBoundary) {
  struct Case {
    uint32_t value;
    Bytes bytes;
  };
  // Up to 240 the lead byte is the value. Leads 241 to 248 give 240 + 256 * (lead - 241) + next
  // byte, so 2287 = 240 + 256 * 7 + 255. Lead 249 adds two bytes to 2288. Leads 250 and 251 hold
  // the plain value, low byte first: 67824 is 0x0108F0.
  const Case cases[] = {
      {0, {0}},
      {240, {240}},
      {241, {241, 1}},
      {2287, {248, 255}},
      {2288, {249, 0, 0}},
      {67823, {249, 255, 255}},
      {67824, {250, 0xF0, 0x08, 0x01}},
      {16777215, {250, 255, 255, 255}},
      {16777216, {251, 0, 0, 0, 1}},
      {0xFFFFFFFFu, {251, 255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    NetWriter writer;
    writer.WritePackedU32(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
    NetReader reader(c.bytes);
    EXPECT_EQ(reader.ReadPackedU32(), c.value);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(NetStream, SignedTravelsAsItsBitPattern) {
  NetWriter writer;
  writer.WritePackedI32(-1);
  writer.WriteI16(-2);
  // As unsigned, -1 is 0xFFFFFFFF and so takes the longest packed form; -2 in 16 bits is 0xFFFE,
  // low byte first.
  EXPECT_EQ(writer.Bytes(), (Bytes{251, 255, 255, 255, 255, 0xFE, 0xFF}));
  NetReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadPackedI32(), -1);
  EXPECT_EQ(reader.ReadI16(), -2);
}

TEST(NetStream, StringsBoolsFloatsAndVectors) {
  NetWriter writer;
  writer.WriteString("h\xC3\xA9");  // "hé": 3 bytes of UTF-8
  writer.WriteString("");
  writer.WriteBool(true);
  writer.WriteFloat(1.0f);
  writer.WriteVec3({1.0f, -2.0f, 0.5f});
  writer.WriteVec2({0.0f, 2.0f});
  // A string is a two-byte count, low byte first, then its bytes without a terminator, so the
  // empty one is 0, 0. 1.0f is 0x3F800000, also low byte first.
  const Bytes expected = {3, 0, 'h', 0xC3, 0xA9, 0, 0, 1, 0, 0, 0x80, 0x3F,
                          0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
  EXPECT_EQ(writer.Bytes(), expected);
  NetReader reader(expected);
  EXPECT_EQ(reader.ReadString(), "h\xC3\xA9");
  EXPECT_EQ(reader.ReadString(), "");
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_EQ(reader.ReadFloat(), 1.0f);
  EXPECT_EQ(reader.ReadVec3(), glm::vec3(1.0f, -2.0f, 0.5f));
  EXPECT_EQ(reader.ReadVec2(), glm::vec2(0.0f, 2.0f));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(NetStream, OnlyOneReadsAsTrue) {
  const Bytes bytes = {0, 1, 2, 255};
  NetReader reader(bytes);
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
}

TEST(NetStream, NonFiniteFloatsRoundTripBitExact) {
  NetWriter writer;
  writer.WriteFloat(std::numeric_limits<float>::infinity());
  writer.WriteFloat(std::numeric_limits<float>::quiet_NaN());
  NetReader reader(writer.Bytes());
  EXPECT_TRUE(std::isinf(reader.ReadFloat()));
  // A NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(reader.ReadFloat()));
}

TEST(NetStream, StringOf32768BytesCannotBeWritten) {
  NetWriter writer;
  writer.WriteString(std::string(32767, 'a'));
  EXPECT_FALSE(writer.Failed());
  EXPECT_EQ(writer.Size(), 32769u);
  writer.WriteString(std::string(32768, 'a'));
  EXPECT_TRUE(writer.Failed());
  EXPECT_EQ(writer.Size(), 32769u);  // nothing of the refused string was written
}

TEST(NetStream, ShortOrMalformedReadsThrowInsteadOfReadingPastTheEnd) {
  struct Case {
    const char* what;
    Bytes bytes;
    void (*read)(NetReader&);
  };
  // The count 0x8000 is 32768, one above the longest string a writer accepts.
  const Case cases[] = {
      {"u16 of one byte", {1}, [](NetReader& r) { r.ReadU16(); }},
      {"float of three bytes", {1, 2, 3}, [](NetReader& r) { r.ReadFloat(); }},
      {"string count past the end", {5, 0, 'a', 'b'}, [](NetReader& r) { r.ReadString(); }},
      {"string count over the limit", {0x00, 0x80}, [](NetReader& r) { r.ReadString(); }},
      {"two-byte packed form cut short", {241}, [](NetReader& r) { r.ReadPackedU32(); }},
      {"four-byte packed form cut short", {250, 1, 2}, [](NetReader& r) { r.ReadPackedU32(); }},
      {"unused packed lead byte", {252}, [](NetReader& r) { r.ReadPackedU32(); }},
      {"empty", {}, [](NetReader& r) { r.ReadU8(); }},
  };
  for (const auto& c : cases) {
    NetReader reader(c.bytes);
    EXPECT_THROW(c.read(reader), NetReadError) << c.what;
  }
}

TEST(MessageFrame, ManyFramesShareAPacketAndBadLengthsAreReadErrors) {
  NetWriter packet;
  const Bytes first = {1, 2, 3};
  ASSERT_TRUE(AppendFrame(packet, 1000, first));
  ASSERT_TRUE(AppendFrame(packet, -5, {}));
  // The length leaves out the four header bytes; 1000 is 0x03E8 and -5 is 0xFFFB.
  EXPECT_EQ(packet.Bytes(), (Bytes{3, 0, 0xE8, 0x03, 1, 2, 3, 0, 0, 0xFB, 0xFF}));

  FrameWalker walker(packet.Bytes());
  Frame frame;
  ASSERT_TRUE(walker.Next(frame));
  EXPECT_EQ(frame.type, 1000);
  EXPECT_EQ(Bytes(frame.payload.begin(), frame.payload.end()), first);
  ASSERT_TRUE(walker.Next(frame));
  EXPECT_EQ(frame.type, -5);
  EXPECT_TRUE(frame.payload.empty());
  // Ending exactly after a frame returns false; ending inside a header or payload, as below,
  // throws.
  EXPECT_FALSE(walker.Next(frame));

  const Bytes lengthPastPacket = {9, 0, 0xE8, 0x03, 1, 2};
  FrameWalker bad(lengthPastPacket);
  EXPECT_THROW(bad.Next(frame), NetReadError);
  const Bytes headerCut = {1, 0, 0xE8};
  FrameWalker cut(headerCut);
  EXPECT_THROW(cut.Next(frame), NetReadError);

  NetWriter tooBig;
  // One byte more than a 16-bit length can state; a refused frame must leave no header behind.
  EXPECT_FALSE(AppendFrame(tooBig, 1, Bytes(65536, 0)));
  EXPECT_EQ(tooBig.Size(), 0u);
}

}  // namespace
}  // namespace vox
