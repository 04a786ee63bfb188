/*
 * Gathers framed messages into one batch per channel and moves them through a SendQueue to the
 * subclass's Transmit. SendPayload fills the batches, Flush queues and releases them, and
 * Disconnect empties the queue before calling Close. Once open_ is false, sends are refused and a
 * flush discards what is left.
 */
#include "engine/net/NetConnection.h"

namespace vox {

namespace {
// A batch is queued early once it passes this size, so that one busy frame does not build a batch
// of unbounded size.
constexpr size_t kFlushBytes = 16 * 1024;
}  // namespace

NetConnection::NetConnection(int connectionId, std::string address)
    : connectionId_(connectionId), address_(std::move(address)) {
  log_.SetSubject(ToString());
}

std::string NetConnection::ToString() const {
  return "connection " + std::to_string(connectionId_) + " (" + address_ + ")";
}

bool NetConnection::SendPayload(int16_t type, const NetWriter& payload, uint8_t channel) {
  // Tested before framing, so a half-written message never reaches a batch shared with others.
  if (payload.Failed()) {
    spdlog::error("send of message type {} to {} failed: {}", type, ToString(), payload.Error());
    return false;
  }
  if (!open_) return false;
  if (channel >= kChannelCount) {
    spdlog::error("send of message type {} to {} failed: no channel {}", type, ToString(), channel);
    return false;
  }
  NetWriter& batch = batches_[channel];
  if (!AppendFrame(batch, type, payload.Bytes())) {
    spdlog::error("send of message type {} to {} failed: payload of {} bytes is over a frame's limit", type,
                  ToString(), payload.Size());
    return false;
  }
  // The size is tested after the append, so a batch can pass the limit: 16380 bytes plus a
  // 100-byte payload and its header are queued as 16484.
  if (batch.Size() >= kFlushBytes) {
    queue_.Push(channel, batch.Bytes());
    batch.Clear();
  }
  return true;
}

void NetConnection::Flush(bool paced) {
  for (uint8_t channel = 0; channel < kChannelCount; ++channel) {
    NetWriter& batch = batches_[channel];
    if (batch.Size() == 0) continue;
    if (open_) queue_.Push(channel, batch.Bytes());
    batch.Clear();
  }
  if (!open_) {
    queue_.Clear();
    return;
  }
  queue_.Release(paced, [this](uint8_t channel, std::span<const uint8_t> packet) {
    bytesSent_ += packet.size();
    Transmit(channel, packet);
  });
}

void NetConnection::Disconnect(DisconnectReason reason) {
  if (!open_) return;
  // Must run while open_ is still true, since Flush clears the queue of a closed connection.
  FlushAll();  // what was queued before the close still goes out
  open_ = false;
  Close(reason);
}

}  // namespace vox
