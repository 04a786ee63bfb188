/*
 * Cuts batches into frames and packs them into the channel-bound packets that Release later hands
 * out, keeping the byte total in step.
 */
#include "engine/net/SendQueue.h"

#include "engine/net/MessageFrame.h"

namespace vox {

void SendQueue::Push(uint8_t channel, std::span<const uint8_t> batch) {
  FrameWalker walker(batch);
  Frame frame;
  size_t start = 0;
  while (walker.Next(frame)) {
    const size_t end = walker.Offset();
    const std::span<const uint8_t> bytes = batch.subspan(start, end - start);
    start = end;
    // Only the last packet may grow, which keeps the order across channels. With 1300 bytes
    // queued, a 60-byte frame still fits; a 61-byte one starts a new packet.
    const bool fits = !packets_.empty() && packets_.back().channel == channel &&
                      packets_.back().bytes.size() + bytes.size() <= kPacketBytes;
    if (!fits) packets_.push_back(Packet{channel, true, true, 0, {}});
    Packet& packet = packets_.back();
    packet.bytes.insert(packet.bytes.end(), bytes.begin(), bytes.end());
    packet.grew = true;
    packet.fillTypeOnly = packet.fillTypeOnly && pacing_.fillType >= 0 && frame.type == pacing_.fillType;
    pendingBytes_ += bytes.size();
  }
}

void SendQueue::Clear() {
  packets_.clear();
  pendingBytes_ = 0;
  streaming_ = false;
}

}  // namespace vox
