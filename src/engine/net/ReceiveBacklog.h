#pragma once
// The received frames that a connection's ReceiveBudget did not let the server dispatch in the
// frame they arrived, kept in arrival order for the next frames. Only a connection that sends
// more than its budget ever has any; the server drops a connection whose backlog grows past its
// cap.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/net/ReceiveBudget.h"

namespace vox {


class ReceiveBacklog {
 public:
  bool Empty() const { return packets_.empty(); }
  // Bytes waiting, over all packets.
  size_t Bytes() const { return bytes_; }
  // Keeps (a copy of) the rest of a packet, after everything already waiting.
  void Append(std::span<const uint8_t> rest);
  // The bytes of the oldest packet not yet dispatched; empty when nothing waits.
  std::span<const uint8_t> Front() const;
  // Marks `count` bytes of Front() as dispatched; the packet goes once it is used up.
  void Consume(size_t count);
  void Clear();

 private:
  std::deque<std::vector<uint8_t>> packets_;
  size_t frontOffset_ = 0;
  size_t bytes_ = 0;
};

}  // namespace vox
