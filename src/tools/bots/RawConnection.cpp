#include "RawConnection.h"

#include <span>

#include <enet/enet.h>

#include "engine/net/EnetConnection.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetConnection.h"

namespace vox {

RawConnection::RawConnection(const std::string& host, uint16_t port, int connectTimeoutMs) {
  EnsureEnetInitialized();
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error_ = "cannot resolve host " + host;
    return;
  }
  address.port = port;
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (host_ == nullptr) {
    error_ = "cannot create a UDP socket";
    return;
  }
  // The game's client compresses too: the server reads the same wire as from a real client.
  enet_host_compress_with_range_coder(host_);
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  if (peer_ == nullptr) {
    error_ = "cannot start a connection to " + host;
    return;
  }
  const auto timeout = static_cast<enet_uint32>(connectTimeoutMs);
  enet_peer_timeout(peer_, 0, timeout, timeout);
  state_ = State::Connecting;
}

RawConnection::~RawConnection() {
  if (peer_ != nullptr && (state_ == State::Open || state_ == State::Connecting)) enet_peer_disconnect_now(peer_, 0);
  if (host_ != nullptr) enet_host_destroy(host_);
}

void RawConnection::Service() {
  if (host_ == nullptr || state_ == State::Closed || state_ == State::Failed) return;
  ENetEvent event;
  // Bounded: a server that answers faster than this loop reads leaves the rest for the next call.
  for (int events = 0; events < 4096 && host_ != nullptr && enet_host_service(host_, &event, 0) > 0; ++events) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        state_ = State::Open;
        enet_peer_timeout(peer_, 0, 0, 0);  // ENet's defaults from here on
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Receive(event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (state_ == State::Connecting) error_ = "no answer to the connection attempt";
        state_ = state_ == State::Connecting ? State::Failed : State::Closed;
        peer_ = nullptr;  // ENet has reset it
        return;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

void RawConnection::Receive(const uint8_t* data, size_t size) {
  FrameWalker walker(std::span<const uint8_t>(data, size));
  try {
    Frame frame;
    while (walker.Next(frame)) {
      ++received_[frame.type];
    }
  } catch (const NetReadError&) {
    ++received_[-1];
  }
}

bool RawConnection::Send(const std::vector<uint8_t>& packet) {
  if (state_ != State::Open || peer_ == nullptr) return false;
  ENetPacket* enetPacket = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enetPacket == nullptr) return false;
  if (enet_peer_send(peer_, kChannelReliable, enetPacket) != 0) {
    if (enetPacket->referenceCount == 0) enet_packet_destroy(enetPacket);
    return false;
  }
  enet_host_flush(host_);
  return true;
}

bool RawConnection::AllAcknowledged() const {
  if (peer_ == nullptr) return false;
  return enet_list_empty(&peer_->outgoingCommands) && enet_list_empty(&peer_->sentReliableCommands);
}

int RawConnection::Received(int16_t type) const {
  auto it = received_.find(type);
  return it == received_.end() ? 0 : it->second;
}

uint64_t RawConnection::BytesSent() const { return host_ != nullptr ? host_->totalSentData : 0; }

}  // namespace vox
