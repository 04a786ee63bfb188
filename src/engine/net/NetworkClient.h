#pragma once
// The client side of the transport: one connection to a server, over ENet (its own ENet host with
// two channels, connect data 0) or over a host's in-process local pipe.
//
// Events reach the callbacks from Poll: onConnect once the connection is up; onDisconnect once when
// an established connection ends for any reason (the server closed it, it timed out, this side
// disconnected or stopped); onConnectFailed when a connection attempt never came up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/LocalConnection.h"
#include "engine/net/MessageHandlers.h"
#include "engine/net/NetConnection.h"

struct _ENetHost;
struct _ENetPeer;

namespace vox {

class NetworkClient {
 public:
  NetworkClient();
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // Starts connecting; false with the reason in `error` when the address does not resolve or no
  // socket can be made. A connection attempt that gets no answer fails after connectTimeoutMs; once
  // up, the connection ends after establishedTimeoutMs without an answer from the server (long
  // enough for a slow server frame or a phone's network gap).
  bool Connect(const std::string& host, uint16_t port, int connectTimeoutMs, int establishedTimeoutMs,
               std::string& error);
  // Why the server closed the last connection (Normal when it gave no reason or this side did).
  DisconnectReason LastDisconnectReason() const { return lastDisconnectReason_; }
  // Connects to a host's own server through the pipe it accepted.
  void ConnectLocal(std::shared_ptr<LocalPipe> pipe);
  // Ends the connection at once. An established connection reports onDisconnect first.
  void Stop();

  bool Active() const { return active_; }
  bool Connected() const { return connection_ != nullptr && connected_; }
  NetConnection* Connection() const { return connection_.get(); }

  MessageHandlers handlers;
  std::function<void(NetConnection&)> onConnect;
  std::function<void(NetConnection&)> onDisconnect;
  std::function<void(const std::string& reason)> onConnectFailed;

  void Poll();
  void Flush();

 private:
  void Ended();
  void PollLocal(LocalConnection& local);

  _ENetHost* host_ = nullptr;
  std::unique_ptr<NetConnection> connection_;
  std::unique_ptr<NetConnection> retired_;
  bool active_ = false;
  bool connected_ = false;
  bool ending_ = false;
  int establishedTimeoutMs_ = 30000;
  DisconnectReason lastDisconnectReason_ = DisconnectReason::Normal;
  unsigned generation_ = 0;
};

}  // namespace vox
