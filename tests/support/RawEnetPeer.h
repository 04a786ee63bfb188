#pragma once
// A bare ENet client for tests that must send what the game's own client never would: garbage,
// unknown message types, messages out of order.
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <enet/enet.h>

namespace vox::test {

class RawEnetPeer {
 public:
  explicit RawEnetPeer(uint16_t port) {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    enet_host_compress_with_range_coder(host_);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 2, 0);
  }
  ~RawEnetPeer() {
    if (peer_ != nullptr && !disconnected) enet_peer_reset(peer_);
    enet_host_destroy(host_);
  }

  void Send(const std::vector<uint8_t>& bytes, uint8_t channel = 0) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(peer_, channel, packet);
    enet_host_flush(host_);
  }

  // Starts a graceful disconnect; `disconnected` turns true when the server has acknowledged it.
  void Disconnect() { enet_peer_disconnect(peer_, 0); }

  // Services the host once without blocking, collecting what arrives.
  void Service() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
      }
    }
  }

  bool connected = false;
  bool disconnected = false;
  std::vector<std::vector<uint8_t>> received;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

}  // namespace vox::test
