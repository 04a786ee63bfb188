#pragma once
// What a connection has framed but not yet handed to its transport: packets in send order, each
// on one channel, released a byte budget per frame.
//
// A channel's batch is cut at frame boundaries into packets of at most kPacketBytes, so that a
// packet fits one datagram and the transport's compression sees a whole datagram of messages; a
// frame longer than that is a packet of its own. A batch pushed behind a queued packet of the same
// channel fills that packet first. Packets leave strictly in the order they were queued, over both
// channels, so a message never overtakes one queued before it: a burst only spreads over frames.
//
// A stream of small messages of one type (spawns while a view of the world fills) compresses far
// better in full datagrams than a few per frame. Once a packet of such frames alone went or was
// kept (a stream is under way), the last packet, while it holds only frames of the pacing's
// `fillType`, is not full and grew since the release before, may wait for more, up to
// `fillFlushes` releases. The first packet of a stream goes at once (the spawns around a player
// who just logged in are not kept back); a release that finds the packet no bigger sends it (the
// stream has ended); so does any other frame, or any packet queued behind it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vox {

struct SendPacing {
  size_t bytesPerFlush = 0;  // 0: no cap
  int16_t fillType = -1;     // no frame type waits to fill its packet while below 0
  int fillFlushes = 0;
};

class SendQueue {
 public:
  // One datagram at ENet's default MTU less its headers; a peer with a smaller MTU only gets it in
  // fragments.
  static constexpr size_t kPacketBytes = 1360;

  void SetPacing(const SendPacing& pacing) { pacing_ = pacing; }
  const SendPacing& Pacing() const { return pacing_; }

  // Appends a batch of whole frames (MessageFrame.h).
  void Push(uint8_t channel, std::span<const uint8_t> batch);
  // Hands queued packets to `transmit(channel, bytes)` in order until at least the budget went
  // (at least one packet) or none is left, the last one waiting if the pacing lets it. `paced`
  // false hands everything.
  template <class Transmit>
  size_t Release(bool paced, Transmit&& transmit) {
    const size_t budget = paced && pacing_.bytesPerFlush > 0 ? pacing_.bytesPerFlush : SIZE_MAX;
    size_t released = 0;
    bool kept = false;
    while (!packets_.empty() && (released == 0 || released < budget)) {
      if (paced && MayWait(packets_.front())) {
        ++packets_.front().waited;
        packets_.front().grew = false;
        kept = true;
        break;
      }
      Packet packet = std::move(packets_.front());
      packets_.pop_front();
      pendingBytes_ -= packet.bytes.size();
      released += packet.bytes.size();
      streaming_ = packet.fillTypeOnly;
      transmit(packet.channel, std::span<const uint8_t>(packet.bytes));
    }
    if (!kept && released == 0) streaming_ = false;  // a quiet release ends a stream
    return released;
  }
  size_t PendingBytes() const { return pendingBytes_; }
  size_t PendingPackets() const { return packets_.size(); }
  void Clear();

 private:
  struct Packet {
    uint8_t channel = 0;
    bool fillTypeOnly = true;
    bool grew = true;
    int waited = 0;
    std::vector<uint8_t> bytes;
  };
  bool MayWait(const Packet& packet) const {
    return streaming_ && packets_.size() == 1 && packet.fillTypeOnly && packet.grew &&
           packet.waited < pacing_.fillFlushes && packet.bytes.size() < kPacketBytes;
  }

  SendPacing pacing_;
  std::deque<Packet> packets_;
  size_t pendingBytes_ = 0;
  bool streaming_ = false;  // the packet sent last, or the one kept, held fill-type frames alone
};

}  // namespace vox
