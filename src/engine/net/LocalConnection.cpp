/*
 * Passes packets between the two sides of a host through the deques of a shared LocalPipe, where
 * one side's outbox is the other side's inbox.
 */
#include "engine/net/LocalConnection.h"

namespace vox {

LocalConnection::LocalConnection(int connectionId, Side side, std::shared_ptr<LocalPipe> pipe)
    : NetConnection(connectionId, "local"), side_(side), pipe_(std::move(pipe)) {}

std::deque<LocalPipe::Packet> LocalConnection::TakeInbox() {
  auto& inbox = side_ == Side::Server ? pipe_->toServer : pipe_->toClient;
  std::deque<LocalPipe::Packet> taken;
  // Swapping empties the shared inbox at once, so packets that arrive while the caller works
  // through these wait for the next call.
  taken.swap(inbox);
  return taken;
}

bool LocalConnection::ClosedByPeer() const {
  return side_ == Side::Server ? pipe_->closedByClient : pipe_->closedByServer;
}

void LocalConnection::Transmit(uint8_t channel, std::span<const uint8_t> packet) {
  auto& outbox = side_ == Side::Server ? pipe_->toClient : pipe_->toServer;
  outbox.push_back(LocalPipe::Packet{channel, std::vector<uint8_t>(packet.begin(), packet.end())});
}

void LocalConnection::Close(DisconnectReason) {
  (side_ == Side::Server ? pipe_->closedByServer : pipe_->closedByClient) = true;
}

}  // namespace vox
