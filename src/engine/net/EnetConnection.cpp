/*
 * Carries a NetConnection's packets over an ENet peer. The peer's data field and peer_ point at
 * each other from construction until Detach clears both. After that Transmit, Close and DropNow
 * return without touching ENet.
 */
#include "engine/net/EnetConnection.h"

#include <cstdlib>

#include <enet/enet.h>

namespace vox {

void EnsureEnetInitialized() {
  // A function-local static runs its initializer once, even when first calls overlap, so the exit
  // handler is registered once too.
  static const bool initialized = [] {
    if (enet_initialize() != 0) {
      spdlog::critical("enet_initialize failed");
      std::abort();
    }
    std::atexit(enet_deinitialize);
    return true;
  }();
  (void)initialized;
}

void ConfigureEstablishedPeer(_ENetPeer* peer, int timeoutMs) {
  constexpr enet_uint32 kPingIntervalMs = 1000;
  const auto timeout = static_cast<enet_uint32>(timeoutMs);
  // The 0 keeps ENet's default retry limit. With minimum and maximum equal, elapsed time alone
  // decides when the peer is given up.
  enet_peer_timeout(peer, 0, timeout, timeout);
  enet_peer_ping_interval(peer, kPingIntervalMs);
}

std::string PeerAddressText(const _ENetPeer* peer) {
  char host[64] = {0};
  if (enet_address_get_host_ip(&peer->address, host, sizeof host) != 0) return "unknown";
  return std::string(host) + ":" + std::to_string(peer->address.port);
}

EnetConnection::EnetConnection(int connectionId, _ENetPeer* peer)
    : NetConnection(connectionId, PeerAddressText(peer)), peer_(peer) {
  peer_->data = this;
}

void EnetConnection::Detach() {
  if (peer_ != nullptr) peer_->data = nullptr;
  peer_ = nullptr;
  MarkClosed();
}

void EnetConnection::DropNow() {
  if (peer_ == nullptr) return;
  FlushAll();
  enet_peer_disconnect_now(peer_, 0);
  // ENet raises no disconnect event after enet_peer_disconnect_now, so the link is cleared here.
  Detach();
}

void EnetConnection::Transmit(uint8_t channel, std::span<const uint8_t> packet) {
  if (peer_ == nullptr) return;
  enet_uint32 flags = channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
  ENetPacket* enetPacket = enet_packet_create(packet.data(), packet.size(), flags);
  if (enetPacket == nullptr || enet_peer_send(peer_, channel, enetPacket) != 0) {
    // ENet owns the packet only after a successful send. On failure it is freed here, unless a
    // reference count shows that ENet still holds it.
    if (enetPacket != nullptr && enetPacket->referenceCount == 0) enet_packet_destroy(enetPacket);
    spdlog::warn("enet send to {} failed on channel {}", ToString(), channel);
  }
}

void EnetConnection::Close(DisconnectReason reason) {
  if (peer_ == nullptr) return;
  const auto data = static_cast<enet_uint32>(reason);
  if (reason == DisconnectReason::Abusive) {
    enet_peer_disconnect(peer_, data);  // drops what was still queued for the peer
  } else {
    enet_peer_disconnect_later(peer_, data);  // after the queued frames (a popup's text) are delivered
  }
}

}  // namespace vox
