#pragma once
// The server side of the transport: an ENet host that accepts clients on a UDP port, plus at most
// one in-process local connection for a host's own client. Handlers stay registered across Stop
// and Listen, so a server stopped and started again in one run answers the same messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/LocalPipe.h"
#include "engine/net/MessageHandlers.h"
#include "engine/net/NetConnection.h"

struct _ENetHost;

namespace vox {

struct ServerConfig {
  uint16_t port = 7777;  // 0 = any free port (tests)
  int maxConnections = 1024;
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

  // Receives everything pending: connects, messages (dispatched in arrival order), disconnects.
  void Poll();
  // Sends every connection's queued frames.
  void Flush();

  std::vector<NetConnection*> Connections() const;
  NetConnection* FindConnection(int connectionId) const;

 private:
  void Remove(NetConnection& connection);
  void PollLocal();

  _ENetHost* host_ = nullptr;
  std::vector<std::unique_ptr<NetConnection>> connections_;
  std::vector<std::unique_ptr<NetConnection>> retired_;
  std::vector<NetConnection*> pendingLocalConnects_;
  unsigned generation_ = 0;
  int nextConnectionId_ = 1;
};

}  // namespace vox
