/*
 * Runs one client connection, either over ENet or through a local pipe, as a small state machine:
 * active_ is set once an attempt starts, connected_ once it is up. Poll drives it, turning
 * transport events into callbacks and message dispatch. Callbacks and handlers may stop the client
 * while Poll is still running, so Stop raises generation_ to make the loops leave and parks the
 * connection in retired_ until the next Poll.
 */
#include "engine/net/NetworkClient.h"

#include <enet/enet.h>

#include "engine/net/EnetConnection.h"

namespace vox {

NetworkClient::NetworkClient() = default;

NetworkClient::~NetworkClient() {
  // Cleared first, so Stop cannot call into an owner that is itself being destroyed.
  onDisconnect = nullptr;
  Stop();
}

bool NetworkClient::Connect(const std::string& hostName, uint16_t port, int connectTimeoutMs,
                            int establishedTimeoutMs, std::string& error) {
  // Ends any earlier session, including its onDisconnect, before the reason and timeout are set
  // for the new one.
  Stop();
  lastDisconnectReason_ = DisconnectReason::Normal;
  establishedTimeoutMs_ = establishedTimeoutMs;
  EnsureEnetInitialized();
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) {
    error = "cannot resolve host " + hostName;
    return false;
  }
  address.port = port;
  // No bind address and a single peer make this a client-only host; the zeros leave bandwidth
  // unlimited.
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (host_ == nullptr) {
    error = "cannot create a UDP socket";
    return false;
  }
  // ENet compression is not negotiated, so the server's host must use the same range coder.
  enet_host_compress_with_range_coder(host_);
  ENetPeer* peer = enet_host_connect(host_, &address, kChannelCount, 0);
  if (peer == nullptr) {
    enet_host_destroy(host_);
    host_ = nullptr;
    error = "cannot start a connection to " + hostName;
    return false;
  }
  // Give up on an unanswered attempt after connectTimeoutMs instead of ENet's default half minute.
  enet_peer_timeout(peer, 0, static_cast<enet_uint32>(connectTimeoutMs), static_cast<enet_uint32>(connectTimeoutMs));
  connection_ = std::make_unique<EnetConnection>(0, peer);
  // Only the attempt is running now; connected_ waits for ENet's connect event in Poll.
  active_ = true;
  connected_ = false;
  return true;
}

void NetworkClient::ConnectLocal(std::shared_ptr<LocalPipe> pipe) {
  Stop();
  lastDisconnectReason_ = DisconnectReason::Normal;
  connection_ = std::make_unique<LocalConnection>(0, LocalConnection::Side::Client, std::move(pipe));
  active_ = true;
  connected_ = false;  // onConnect on the next Poll, like a remote connection
}

// If the callback calls Stop, ending_ keeps that inner call from reporting the end a second time,
// while the inner Stop still does the whole teardown.
void NetworkClient::Ended() {
  // Runs once per established connection, before anything is torn down, so the callback can
  // still use the connection.
  if (connected_ && !ending_) {
    ending_ = true;
    if (onDisconnect) onDisconnect(*connection_);
    ending_ = false;
  }
  connected_ = false;
}

void NetworkClient::Stop() {
  if (!active_) return;
  Ended();
  if (!active_) return;  // the callback stopped us already
  active_ = false;
  if (connection_ != nullptr) {
    if (auto* enetConnection = dynamic_cast<EnetConnection*>(connection_.get())) {
      enetConnection->DropNow();
    } else {
      connection_->Disconnect();
    }
  }
  if (host_ != nullptr) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
  }
  // Stop may run inside a handler dispatching on this connection: free it on the next Poll.
  retired_ = std::move(connection_);
  // Tells a Poll further up the call stack that its connection and host are no longer current.
  ++generation_;
}

void NetworkClient::PollLocal(LocalConnection& local) {
  const unsigned generation = generation_;
  if (!connected_) {
    connected_ = true;
    if (onConnect) onConnect(local);
    if (generation != generation_) return;
  }
  for (auto& packet : local.TakeInbox()) {
    // A handler may close the connection, in which case the packets left in this batch are
    // dropped.
    if (!local.IsOpen()) break;
    handlers.Dispatch(local, packet.bytes);
    if (generation != generation_) return;
  }
  // Checked after the loop, so a close made by a handler ends the session in the same poll.
  if (local.ClosedByPeer() || !local.IsOpen()) Stop();
}

void NetworkClient::Poll() {
  retired_.reset();
  if (!active_ || connection_ == nullptr) return;
  if (auto* local = dynamic_cast<LocalConnection*>(connection_.get())) {
    PollLocal(*local);
    return;
  }
  const unsigned generation = generation_;
  ENetEvent event;
  // A timeout of 0 takes the events already waiting without blocking the frame.
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // Up: from now on only a long silence ends it, not the attempt's short timeout.
        ConfigureEstablishedPeer(event.peer, establishedTimeoutMs_);
        connected_ = true;
        if (onConnect) onConnect(*connection_);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (connection_ != nullptr && connection_->IsOpen()) {
          handlers.Dispatch(*connection_, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
        }
        // A received packet belongs to the receiver, so it is freed even when it was not
        // dispatched.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        bool wasConnected = connected_;
        lastDisconnectReason_ = static_cast<DisconnectReason>(event.data);
        // Local connections returned above, so the cast holds. ENet has already reset the peer, so
        // the connection is detached before Stop calls DropNow on it.
        static_cast<EnetConnection*>(connection_.get())->Detach();
        if (wasConnected) {
          Stop();
        } else {
          // Stopping before the report leaves the client idle, so the callback can start a new
          // attempt.
          Stop();
          if (onConnectFailed) onConnectFailed("no answer from the server");
        }
        return;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    if (generation != generation_) return;
  }
}

void NetworkClient::Flush() {
  // The connection goes first, so that anything it hands to ENet leaves with the host flush below.
  if (connection_ != nullptr) connection_->Flush();
  if (host_ != nullptr) enet_host_flush(host_);
}

}  // namespace vox
