#pragma once
// What a connection may have dispatched per server frame (ReceiveBudget), and the received frames
// that the budget did not let the server dispatch in the frame they arrived (ReceiveBacklog), kept
// in arrival order for the next frames. Only a connection that sends more than its
// budget ever has any; the server drops a connection whose backlog grows past its cap.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vox {

// What one connection may still have dispatched in this server frame. Every frame counts, the
// refused and skipped ones too; the first frame of a walk always runs, so a frame larger than the
// byte budget is never stuck.
struct ReceiveBudget {
  int messages = 0;
  size_t bytes = 0;
  bool Spent() const { return messages <= 0 || bytes == 0; }
  void Take(size_t frameBytes) {
    --messages;
    bytes -= frameBytes < bytes ? frameBytes : bytes;
  }
};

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
