#pragma once
// A connection over an ENet peer. Channel 0 is sent reliable (ENet fragments and joins large
// packets), channel 1 unreliable with ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT.
#include "engine/net/NetConnection.h"

struct _ENetPeer;

namespace vox {

class EnetConnection final : public NetConnection {
 public:
  EnetConnection(int connectionId, _ENetPeer* peer);
  _ENetPeer* Peer() const { return peer_; }
  // The peer is gone (ENet reset it); nothing may touch it any more.
  void Detach();
  // Drops the peer at once, without waiting for the other side (server stop).
  void DropNow();

 protected:
  void Transmit(uint8_t channel, std::span<const uint8_t> packet) override;
  void Close(DisconnectReason reason) override;

 private:
  _ENetPeer* peer_;
};

// Starts ENet once per process (safe to call repeatedly).
void EnsureEnetInitialized();
// The settings of a peer once it is up, on both ends: `timeoutMs` without an answer ends it, and an
// idle peer is pinged once a second. ENet's pings are what keeps an idle connection alive and what
// detects a dead peer; one a second (ENet's default is two) costs an idle connection half the bytes
// and a dead peer is still noticed within a second of `timeoutMs`.
void ConfigureEstablishedPeer(_ENetPeer* peer, int timeoutMs);
// "127.0.0.1:54012" for an ENet peer.
std::string PeerAddressText(const _ENetPeer* peer);

}  // namespace vox
