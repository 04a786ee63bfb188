#pragma once
// The session layer: one component that starts and stops the server, the client or both (a host),
// plugs them into the scene's receive and send phases, and turns transport events into virtual
// notifications for the game's own session component to extend.
//
// Roles: a dedicated server runs only the server; a client only the client; a host runs both, its
// client linked to its server through an in-process pipe instead of UDP.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/ChannelConfig.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ServerReplication.h"

namespace vox {

class NetworkManager : public Component {
 public:
  NetworkManager();
  ~NetworkManager() override;

  // The scene's session manager (the one made first), or nullptr: a lookup, not a search.
  static NetworkManager* Of(Scene& scene);

  // Settings. networkAddress may be "HOST" or "HOST:PORT"; without a port networkPort is used.
  std::string networkAddress = "localhost";
  uint16_t networkPort = 7777;
  int maxConnections = 1024;
  PeerLimits peerLimits;
  // The client gives up a connection attempt after connectTimeoutMs without an answer, and an
  // established connection after establishedTimeoutMs of silence.
  int connectTimeoutMs = 5000;
  int establishedTimeoutMs = 30000;
  std::vector<ChannelKind> channels{ChannelKind::ReliableFragmented, ChannelKind::UnreliableFragmented};

  // Each returns false, with the reason in LastError(), when it cannot start (port in use, bad
  // address, already running, or a refusal of OnServerStarting).
  bool StartServer();
  bool StartClient();
  bool StartHost();
  void StopServer();
  void StopClient();
  void StopHost();

  bool IsServerActive() const { return server_.Active(); }
  bool IsClientActive() const { return client_.Active(); }
  bool IsHost() const { return IsServerActive() && IsClientActive() && hostClient_; }
  // This process runs (or is starting) a client of its own: a host, or a plain client.
  bool HasLocalClient() const { return IsClientActive() || hostClient_; }
  // The client's connection has been marked ready.
  bool IsClientReady() const { return clientReady_; }
  const std::string& LastError() const { return lastError_; }

  NetworkServer& Server() { return server_; }
  NetworkClient& Client() { return client_; }
  // Created with the component (Awake), alive until it is destroyed.
  ServerReplication& ServerObjects() { return *serverObjects_; }
  const ServerReplication& ServerObjects() const { return *serverObjects_; }
  ClientReplication& ClientObjects() { return *clientObjects_; }

  // The next authored start point (round-robin over the scene's NetworkStartPosition objects);
  // nullptr when the scene has none.
  GameObject* GetStartPosition();

  // Client: marks the connection ready (the server starts sending it spawned objects).
  void ClientReady(NetConnection& connection);
  // Client: asks the server for a player object in a slot.
  void ClientAddPlayer(NetConnection& connection, int16_t playerControllerId);

  // "HOST[:PORT]" into its parts; false for an empty host or a port that is not 1..65535.
  static bool ParseAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Notifications for the game's session component. The defaults do the layer's own part; an
  // override that replaces one calls the base where the layer must still finish.
  // Called by StartServer once its socket is open, before OnStartServer: false refuses the start
  // with the reason in `error` (the socket is closed again and LastError() carries the reason), and
  // OnStopServer will not be called for it.
  virtual bool OnServerStarting(std::string& /*error*/) { return true; }
  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}
  virtual void OnServerConnect(NetConnection&) {}
  virtual void OnServerDisconnect(NetConnection&) {}
  virtual void OnServerReady(NetConnection& connection);
  virtual void OnServerAddPlayer(NetConnection&, int16_t /*playerControllerId*/) {}
  virtual void OnClientConnect(NetConnection&) {}
  virtual void OnClientDisconnect(NetConnection&) {}
  // A connection attempt failed or could not start.
  virtual void OnClientError(const std::string& reason);

 private:
  void WireServer();
  void WireClient();

  NetworkServer server_;
  NetworkClient client_;
  std::unique_ptr<ServerReplication> serverObjects_;
  std::unique_ptr<ClientReplication> clientObjects_;
  size_t nextStartPosition_ = 0;
  bool hostClient_ = false;
  bool clientReady_ = false;
  bool stoppingClient_ = false;
  std::string lastError_;
  int receiveHook_ = 0;
  int sendHook_ = 0;
};

}  // namespace vox
