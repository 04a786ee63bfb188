// A connection's send queue: packets cut at frame boundaries, released a budget per flush in the
// order queued, and a stream of spawns left to fill a datagram for a few flushes.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/MessageFrame.h"
#include "engine/net/NetConnection.h"
#include "engine/net/SendQueue.h"

namespace vox {
namespace {

constexpr int16_t kSpawnType = 7;
constexpr int16_t kOtherType = 8;

// Keeps every packet handed to the transport, per flush.
class RecordingConnection final : public NetConnection {
 public:
  RecordingConnection() : NetConnection(1, "recorder") {}
  struct Sent {
    uint8_t channel;
    std::vector<uint8_t> bytes;
  };
  std::vector<Sent> sent;
  bool closed = false;

  // Queues a frame whose payload names it: the frame's number in four bytes, then `extra` bytes.
  void Queue(int16_t type, uint32_t number, uint8_t channel, size_t extra = 6) {
    NetWriter payload;
    payload.WriteU32(number);
    for (size_t i = 0; i < extra; ++i) payload.WriteU8(static_cast<uint8_t>(number + i));
    ASSERT_TRUE(SendPayload(type, payload, channel));
  }
  // The frames' numbers in the order they reached the transport, each packet walked whole.
  std::vector<uint32_t> NumbersSent() const {
    std::vector<uint32_t> numbers;
    for (const Sent& packet : sent) {
      FrameWalker walker(packet.bytes);
      Frame frame;
      while (walker.Next(frame)) {
        NetReader reader(frame.payload);
        numbers.push_back(reader.ReadU32());
      }
      EXPECT_EQ(walker.Offset(), packet.bytes.size());
    }
    return numbers;
  }
  size_t BytesHanded() const {
    size_t total = 0;
    for (const Sent& packet : sent) total += packet.bytes.size();
    return total;
  }

 protected:
  void Transmit(uint8_t channel, std::span<const uint8_t> packet) override {
    sent.push_back(Sent{channel, std::vector<uint8_t>(packet.begin(), packet.end())});
  }
  void Close(DisconnectReason) override { closed = true; }
};

std::vector<uint32_t> Count(uint32_t n) {
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < n; ++i) numbers.push_back(i);
  return numbers;
}

TEST(SendQueueTest, ABurstSpreadsOverFlushesUnderTheBudgetInTheOrderQueued) {
  RecordingConnection connection;
  constexpr size_t kBudget = 3000;
  connection.SetSendPacing(SendPacing{kBudget, -1, 0});
  // 1,000 frames of 14 bytes in one frame, every tenth on the unreliable channel, and one frame
  // longer than a packet among them.
  for (uint32_t i = 0; i < 1000; ++i) {
    connection.Queue(kOtherType, i, i % 10 == 0 ? kChannelUnreliable : kChannelReliable, i == 500 ? 3000 : 6);
  }
  connection.Flush();
  size_t flushes = 1;
  size_t handed = connection.BytesHanded();
  EXPECT_LE(handed, kBudget + 3008);
  EXPECT_GT(connection.PendingSendBytes(), 0u);
  while (connection.PendingSendBytes() > 0) {
    ASSERT_LT(flushes, 100u);
    connection.Flush();
    ++flushes;
    const size_t now = connection.BytesHanded();
    EXPECT_GT(now, handed);  // every flush moves the queue on
    EXPECT_LE(now - handed, kBudget + 3008);
    handed = now;
  }
  EXPECT_GE(flushes, 5u);
  // A frame's batches are queued a channel after the other: first the reliable frames, then the
  // unreliable ones, each in the order sent.
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < 1000; ++i) {
    if (i % 10 != 0) expected.push_back(i);
  }
  for (uint32_t i = 0; i < 1000; i += 10) expected.push_back(i);
  EXPECT_EQ(connection.NumbersSent(), expected);
  EXPECT_EQ(connection.BytesHanded(), connection.BytesSent());
  for (const RecordingConnection::Sent& packet : connection.sent) {
    FrameWalker walker(packet.bytes);
    Frame frame;
    size_t frames = 0;
    while (walker.Next(frame)) ++frames;
    EXPECT_TRUE(packet.bytes.size() <= SendQueue::kPacketBytes || frames == 1) << packet.bytes.size();
  }
}

TEST(SendQueueTest, SpawnsWaitToFillAPacketWhileTheyKeepComing) {
  RecordingConnection connection;
  connection.SetSendPacing(SendPacing{0, kSpawnType, 5});
  uint32_t number = 0;
  // The first spawns go at once: a stream starts, or they are alone.
  connection.Queue(kSpawnType, number++, kChannelReliable);
  connection.Flush();
  ASSERT_EQ(connection.sent.size(), 1u);
  // A stream of 10 spawns a flush: held while the packet grows, at most five flushes.
  for (int flush = 0; flush < 5; ++flush) {
    for (int i = 0; i < 10; ++i) connection.Queue(kSpawnType, number++, kChannelReliable);
    connection.Flush();
    EXPECT_EQ(connection.sent.size(), 1u) << flush;
  }
  for (int i = 0; i < 10; ++i) connection.Queue(kSpawnType, number++, kChannelReliable);
  connection.Flush();
  ASSERT_EQ(connection.sent.size(), 2u);
  EXPECT_EQ(connection.sent[1].bytes.size(), 60u * 14u);
  // The stream ends: what it left goes at the first flush that finds nothing new.
  for (int i = 0; i < 3; ++i) connection.Queue(kSpawnType, number++, kChannelReliable);
  connection.Flush();
  EXPECT_EQ(connection.sent.size(), 2u);
  connection.Flush();
  EXPECT_EQ(connection.sent.size(), 3u);
  // After a quiet flush a lone spawn goes at once.
  connection.Flush();
  connection.Queue(kSpawnType, number++, kChannelReliable);
  connection.Flush();
  EXPECT_EQ(connection.sent.size(), 4u);

  // Any other message sends the spawns before it at once: in their packet on the same channel,
  // in a packet of its own on the other.
  struct Case {
    const char* what;
    uint8_t channel;
    size_t packets;
  };
  for (const Case& c : {Case{"reliable", kChannelReliable, 1}, Case{"unreliable", kChannelUnreliable, 2}}) {
    const size_t before = connection.sent.size();
    connection.Queue(kSpawnType, number++, kChannelReliable);
    connection.Queue(kOtherType, number++, c.channel);
    connection.Flush();
    EXPECT_EQ(connection.sent.size(), before + c.packets) << c.what;
  }
  // A packet that is full does not wait either.
  const size_t before = connection.sent.size();
  for (int i = 0; i < 100; ++i) connection.Queue(kSpawnType, number++, kChannelReliable);
  connection.Flush();
  EXPECT_EQ(connection.sent.size(), before + 1);
  EXPECT_EQ(connection.sent.back().bytes.size(), SendQueue::kPacketBytes / 14 * 14);
  connection.FlushAll();
  EXPECT_EQ(connection.NumbersSent(), Count(number));
}

TEST(SendQueueTest, ADisconnectSendsEverythingQueuedBeforeTheClose) {
  RecordingConnection connection;
  connection.SetSendPacing(SendPacing{500, kSpawnType, 5});
  for (uint32_t i = 0; i < 300; ++i) connection.Queue(i % 2 ? kSpawnType : kOtherType, i, kChannelReliable);
  connection.Flush();
  ASSERT_GT(connection.PendingSendBytes(), 0u);
  connection.Queue(kSpawnType, 300, kChannelReliable);
  connection.Disconnect();
  EXPECT_TRUE(connection.closed);
  EXPECT_EQ(connection.PendingSendBytes(), 0u);
  EXPECT_EQ(connection.NumbersSent(), Count(301));
  // Nothing goes out after the close.
  EXPECT_FALSE(connection.SendPayload(kOtherType, NetWriter(), kChannelReliable));
  connection.Flush();
  EXPECT_EQ(connection.NumbersSent().size(), 301u);
}

}  // namespace
}  // namespace vox
