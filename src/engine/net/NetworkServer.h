#pragma once
// The server side of the transport: an ENet host that accepts clients on a UDP port, plus at most
// one in-process local connection for a host's own client. Handlers stay registered across Stop
// and Listen, so a server stopped and started again in one run answers the same messages.
//
// Every peer is hostile until it has logged in, and bounded after: ENet refuses a packet larger
// than maxPacketBytes before it is joined (so no peer makes the server hold megabytes), each
// connection has a budget of messages and bytes dispatched per server frame (frames beyond it
// wait in the connection's backlog for the next frames, still in order), and a connection whose
// backlog passes maxBacklogBytes is dropped as abusive. A connection that has not logged in
// within loginTimeout is closed. When maxConnections are in use, a new connection is told the
// server is full and closed at once (a few spare transport slots make room for telling it).
// The host's own local connection is trusted and exempt.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogLimiter.h"
#include "engine/net/LocalConnection.h"
#include "engine/net/MessageHandlers.h"
#include "engine/net/NetConnection.h"

struct _ENetHost;
struct _ENetPeer;

namespace vox {

// What the server takes from one remote peer.
struct PeerLimits {
  // What one connection may have dispatched in one server frame.
  int maxMessagesPerFrame = 64;
  size_t maxReceiveBytesPerFrame = 64 * 1024;
  // Bytes waiting past the budget at which a connection is dropped as abusive.
  size_t maxBacklogBytes = 1024 * 1024;
  // The largest packet a peer may send (a client's batches stay far below it).
  size_t maxPacketBytes = 256 * 1024;
  // Seconds a connection may stay without logging in; 0 or less: forever.
  double loginTimeout = 10.0;
  // Milliseconds without an answer after which a peer counts as gone: long, so that a slow server
  // frame or a phone's network gap does not end every session at once.
  int peerTimeoutMs = 30000;
};

struct ServerConfig {
  uint16_t port = 7777;  // 0 = any free port (tests)
  int maxConnections = 1024;
  PeerLimits limits;
  // What one remote connection is handed per frame at most; the rest follows in the next frames
  // (NetConnection::Flush), so a first view of the world does not go out in one frame.
  size_t sendBytesPerFrame = 4 * 1024;
  // Frames a datagram made only of spawns may wait for more spawns to fill it (SendQueue.h).
  int spawnFillFrames = 5;
};

class NetworkServer {
 public:
  NetworkServer();
  ~NetworkServer();
  NetworkServer(const NetworkServer&) = delete;
  NetworkServer& operator=(const NetworkServer&) = delete;

  // Binds the UDP port on all interfaces. False, with the reason in `error`, when the port cannot
  // be bound (in use, no permission) or the server already runs.
  bool Listen(const ServerConfig& config, std::string& error);
  // Closes every connection at once (the peers are told) and the socket.
  void Stop();
  bool Active() const { return host_ != nullptr; }
  // The bound port (useful after listening on port 0).
  uint16_t Port() const;

  // Accepts the host's own client; onConnect runs on the next Poll.
  NetConnection& AcceptLocal(std::shared_ptr<LocalPipe> pipe);

  MessageHandlers handlers;
  std::function<void(NetConnection&)> onConnect;
  std::function<void(NetConnection&)> onDisconnect;
  // Runs for every command a client sends once it is accepted (run) or refused (unknown object or
  // method, not the sender's object, arguments that do not read); `command` is the method's name,
  // or "unknown" when the call names no command of the object.
  std::function<void(const char* command, bool accepted)> onCommandOutcome;

  // Receives everything pending: connects, messages (dispatched in arrival order), disconnects.
  void Poll();
  // Sends every connection's queued frames.
  void Flush();

  std::vector<NetConnection*> Connections() const;
  size_t ConnectionCount() const { return connections_.size(); }
  // Bytes on the UDP socket since this object was made (ENet's headers and resends included),
  // over every Listen; updated by Poll, Flush and Stop.
  uint64_t WireBytesReceived() const { return wireBytesReceived_; }
  uint64_t WireBytesSent() const { return wireBytesSent_; }
  NetConnection* FindConnection(int connectionId) const;
  // The lines about connections that never logged in (closed for their timeout, refused because
  // the server is full, gone again) share one limiter: under attack they come and go by the
  // thousand, each with a line or two.
  LogLimiter& StrangerLog() { return strangerLog_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Remove(NetConnection& connection);
  void PollLocal();
  void Accept(_ENetPeer* peer);
  // Dispatches a received packet within the connection's budget; what is left waits.
  void Receive(NetConnection& connection, std::span<const uint8_t> packet);
  // Dispatches what waited from earlier frames, within this frame's fresh budget.
  void ResumeBacklogs();
  void CloseUnauthenticated();
  ReceiveBudget FrameBudget() const {
    return ReceiveBudget{config_.limits.maxMessagesPerFrame, config_.limits.maxReceiveBytesPerFrame};
  }
  size_t RemoteConnectionCount() const;
  // Moves ENet's 32-bit traffic counters into the 64-bit totals and resets them, so they never wrap.
  void TakeTrafficCounters();

  ServerConfig config_;
  LogLimiter strangerLog_{"connections that have not logged in", 4 * LogLimiter::kDefaultBurst};

  _ENetHost* host_ = nullptr;
  std::vector<std::unique_ptr<NetConnection>> connections_;
  size_t localConnections_ = 0;  // of connections_: the others are ENet's
  std::vector<std::unique_ptr<NetConnection>> retired_;
  std::vector<NetConnection*> pendingLocalConnects_;
  unsigned generation_ = 0;
  int nextConnectionId_ = 1;
  uint64_t wireBytesReceived_ = 0;
  uint64_t wireBytesSent_ = 0;
  Clock::time_point lastTimeoutCheck_{};
};

}  // namespace vox
