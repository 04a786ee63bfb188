#pragma once
// One side of a host's in-process link (LocalPipe): the same connection interface as ENet, with
// packets handed over in memory. Each side polls its inbox in its receive phase, so the host runs
// the same code path as a dedicated server and a remote client.
#include <deque>
#include <memory>
#include <span>

#include "engine/net/LocalPipe.h"
#include "engine/net/NetConnection.h"

namespace vox {

class LocalConnection final : public NetConnection {
 public:
  enum class Side { Server, Client };
  LocalConnection(int connectionId, Side side, std::shared_ptr<LocalPipe> pipe);

  // Packets the other side sent to this one, oldest first; empties the inbox.
  std::deque<LocalPipe::Packet> TakeInbox();
  // True once the other side closed the pipe.
  bool ClosedByPeer() const;

 protected:
  void Transmit(uint8_t channel, std::span<const uint8_t> packet) override;
  void Close(DisconnectReason reason) override;

 private:
  Side side_;
  std::shared_ptr<LocalPipe> pipe_;
};

}  // namespace vox
