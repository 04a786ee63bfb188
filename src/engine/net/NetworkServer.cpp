#include "engine/net/NetworkServer.h"

#include <algorithm>
#include <cstring>

#include <enet/enet.h>

#include "engine/net/EnetConnection.h"
#include "engine/net/ReplicationMessages.h"

namespace vox {

namespace {
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
// Transport slots beyond maxConnections, so that a connection that comes when the server is full
// can still be told so instead of never hearing back.
constexpr int kSpareSlots = 16;
// How often connections are checked for their login timeout.
constexpr std::chrono::milliseconds kTimeoutCheckPeriod{250};
}  // namespace

NetworkServer::NetworkServer() = default;

NetworkServer::~NetworkServer() { Stop(); }

bool NetworkServer::Listen(const ServerConfig& config, std::string& error) {
  if (host_ != nullptr) {
    error = "server already running";
    return false;
  }
  EnsureEnetInitialized();
  // enet_host_create does not tell why a bind failed: probe the port with a plain socket first so
  // that the operator reads the exact reason ("Address already in use").
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = config.port;
  ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (probe == ENET_SOCKET_NULL) {
    error = std::string("cannot create a UDP socket: ") + std::strerror(errno);
    return false;
  }
  int bound = enet_socket_bind(probe, &address);
  int bindErrno = errno;
  enet_socket_destroy(probe);
  if (bound != 0) {
    error = "cannot listen on UDP port " + std::to_string(config.port) + ": " + std::strerror(bindErrno);
    return false;
  }
  config_ = config;
  const int mostConnections = static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID) - kSpareSlots;
  config_.maxConnections = std::clamp(config.maxConnections, 1, mostConnections);
  host_ = enet_host_create(&address, static_cast<size_t>(config_.maxConnections + kSpareSlots), kChannelCount, 0, 0);
  if (host_ == nullptr) {
    error = "cannot listen on UDP port " + std::to_string(config.port);
    return false;
  }
  enet_host_compress_with_range_coder(host_);
  // ENet joins fragments into one packet before it is delivered: past this size it refuses the
  // fragments instead, and a peer cannot make it hold more than this waiting either.
  host_->maximumPacketSize = config_.limits.maxPacketBytes;
  host_->maximumWaitingData = std::max(config_.limits.maxPacketBytes, config_.limits.maxBacklogBytes);
  // A burst of connects (hundreds of clients at once) overflows ENet's default 256 KiB socket
  // buffer between two frames, and every dropped handshake costs a 500 ms resend. The kernel caps
  // the request at its own limit.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
  return true;
}

uint16_t NetworkServer::Port() const {
  if (host_ == nullptr) return 0;
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) != 0) return host_->address.port;
  return bound.port;
}

void NetworkServer::Stop() {
  for (auto& connection : connections_) {
    if (auto* enetConnection = dynamic_cast<EnetConnection*>(connection.get())) {
      enetConnection->DropNow();
    } else {
      connection->Disconnect();
    }
  }
  // Keep the objects alive until the next Poll: Stop may run inside a handler of one of them.
  for (auto& connection : connections_) retired_.push_back(std::move(connection));
  connections_.clear();
  localConnections_ = 0;
  pendingLocalConnects_.clear();
  ++generation_;
  if (host_ != nullptr) {
    enet_host_flush(host_);
    TakeTrafficCounters();
    enet_host_destroy(host_);
    host_ = nullptr;
  }
}

NetConnection& NetworkServer::AcceptLocal(std::shared_ptr<LocalPipe> pipe) {
  auto connection = std::make_unique<LocalConnection>(0, LocalConnection::Side::Server, std::move(pipe));
  NetConnection& ref = *connection;
  connections_.push_back(std::move(connection));
  ++localConnections_;
  pendingLocalConnects_.push_back(&ref);
  return ref;
}

void NetworkServer::Remove(NetConnection& connection) {
  auto it = std::find_if(connections_.begin(), connections_.end(), [&](const auto& owned) { return owned.get() == &connection; });
  if (it == connections_.end()) return;
  if (dynamic_cast<LocalConnection*>(&connection) != nullptr) --localConnections_;
  connections_.erase(it);
}

void NetworkServer::PollLocal() {
  const unsigned generation = generation_;
  for (NetConnection* connection : std::exchange(pendingLocalConnects_, {})) {
    if (onConnect) onConnect(*connection);
  }
  // A dedicated server has none: its hundred remote connections are not looked through each frame.
  if (localConnections_ == 0) return;
  // Copy the list: handlers may disconnect or add connections.
  std::vector<LocalConnection*> locals;
  for (auto& connection : connections_) {
    if (auto* local = dynamic_cast<LocalConnection*>(connection.get())) locals.push_back(local);
  }
  for (LocalConnection* local : locals) {
    for (auto& packet : local->TakeInbox()) {
      if (!local->IsOpen()) break;
      handlers.Dispatch(*local, packet.bytes);
      if (generation != generation_) return;  // stopped by a handler
    }
    if (local->ClosedByPeer() || !local->IsOpen()) {
      if (onDisconnect) onDisconnect(*local);
      Remove(*local);
    }
  }
}

void NetworkServer::Accept(_ENetPeer* peer) {
  if (RemoteConnectionCount() >= static_cast<size_t>(config_.maxConnections)) {
    strangerLog_.Info("server full ({} connections): refusing the connection from {}", RemoteConnectionCount(),
                     PeerAddressText(peer));
    enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectReason::ServerFull));
    return;
  }
  ConfigureEstablishedPeer(peer, config_.limits.peerTimeoutMs);
  auto connection = std::make_unique<EnetConnection>(nextConnectionId_++, peer);
  NetConnection& ref = *connection;
  ref.budget = FrameBudget();
  ref.SetSendPacing(SendPacing{config_.sendBytesPerFrame, SpawnMsg::MsgId, config_.spawnFillFrames});
  connections_.push_back(std::move(connection));
  if (onConnect) onConnect(ref);
}

void NetworkServer::Receive(NetConnection& connection, std::span<const uint8_t> packet) {
  // A spent budget sends the whole packet to the backlog: one frame per packet gets no more
  // through than many frames in one.
  if (connection.backlog.Empty() && !connection.budget.Spent()) {
    packet = packet.subspan(handlers.Dispatch(connection, packet, connection.budget));
    if (packet.empty() || !connection.IsOpen()) return;
  }
  if (connection.backlog.Bytes() + packet.size() > config_.limits.maxBacklogBytes) {
    spdlog::warn("{} sends more than the server takes ({} bytes waiting); dropped as abusive", connection.ToString(),
                 connection.backlog.Bytes() + packet.size());
    connection.backlog.Clear();
    connection.Disconnect(DisconnectReason::Abusive);
    return;
  }
  connection.backlog.Append(packet);
}

void NetworkServer::ResumeBacklogs() {
  const unsigned generation = generation_;
  // Copy the list: handlers may disconnect connections.
  for (NetConnection* connection : Connections()) {
    connection->budget = FrameBudget();
    while (!connection->backlog.Empty() && connection->IsOpen() && !connection->budget.Spent()) {
      connection->backlog.Consume(handlers.Dispatch(*connection, connection->backlog.Front(), connection->budget));
      if (generation != generation_) return;  // stopped by a handler
    }
    if (!connection->IsOpen()) connection->backlog.Clear();
  }
}

void NetworkServer::CloseUnauthenticated() {
  const Clock::time_point now = Clock::now();
  if (now - lastTimeoutCheck_ < kTimeoutCheckPeriod) return;
  lastTimeoutCheck_ = now;
  strangerLog_.Tick();
  if (config_.limits.loginTimeout <= 0.0) return;
  const auto timeout =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(config_.limits.loginTimeout));
  for (auto& connection : connections_) {
    const bool remote = dynamic_cast<EnetConnection*>(connection.get()) != nullptr;
    if (connection->isAuthenticated || !connection->IsOpen() || !remote) continue;
    if (now - connection->OpenedAt() < timeout) continue;
    strangerLog_.Info("{} did not log in within {:g} s; closing it", connection->ToString(),
                      config_.limits.loginTimeout);
    connection->Disconnect(DisconnectReason::NoLogin);
  }
}

size_t NetworkServer::RemoteConnectionCount() const { return connections_.size() - localConnections_; }

void NetworkServer::Poll() {
  retired_.clear();
  PollLocal();
  if (host_ == nullptr) return;
  const unsigned generation = generation_;
  ResumeBacklogs();
  if (generation != generation_) return;
  ENetEvent event;
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        Accept(event.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        auto* connection = static_cast<EnetConnection*>(event.peer->data);
        if (connection != nullptr && connection->IsOpen()) {
          Receive(*connection, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto* connection = static_cast<EnetConnection*>(event.peer->data);
        if (connection != nullptr) {
          connection->Detach();
          connection->backlog.Clear();
          connection->Log().FlushSummary();
          if (onDisconnect) onDisconnect(*connection);
          Remove(*connection);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (host_ != nullptr) CloseUnauthenticated();
  if (host_ != nullptr) TakeTrafficCounters();
}

void NetworkServer::Flush() {
  for (auto& connection : connections_) connection->Flush();
  if (host_ == nullptr) return;
  enet_host_flush(host_);
  TakeTrafficCounters();
}

void NetworkServer::TakeTrafficCounters() {
  wireBytesReceived_ += host_->totalReceivedData;
  wireBytesSent_ += host_->totalSentData;
  host_->totalReceivedData = 0;
  host_->totalSentData = 0;
}

std::vector<NetConnection*> NetworkServer::Connections() const {
  std::vector<NetConnection*> all;
  for (const auto& connection : connections_) all.push_back(connection.get());
  return all;
}

NetConnection* NetworkServer::FindConnection(int connectionId) const {
  for (const auto& connection : connections_) {
    if (connection->ConnectionId() == connectionId) return connection.get();
  }
  return nullptr;
}

}  // namespace vox
