/*
 * Ties the server and client transports to the replication of one scene and to the game's
 * callbacks. Awake builds the replications, wires the callbacks and adds two frame hooks: one
 * polls both transports, the other sends the frame's changes. The start and stop methods then open
 * and close sessions, and a host is a server plus a client joined by a local pipe. Teardown
 * follows a fixed order: the game hears of a stop first, then the replicated objects are reset,
 * then the transport closes.
 */
#include "engine/net/NetworkManager.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/net/LayerMessages.h"
#include "engine/net/NetworkStartPosition.h"

namespace vox {

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

namespace {
// The scene's session manager, as it registered itself.
struct SceneNetworkManager {
  NetworkManager* manager = nullptr;
};
}  // namespace

// Gives nullptr before a manager has run Awake in the scene and after the registered one has been
// destroyed.
NetworkManager* NetworkManager::Of(Scene& scene) { return scene.Service<SceneNetworkManager>().manager; }

void NetworkManager::Awake() {
  SceneNetworkManager& slot = GetScene().Service<SceneNetworkManager>();
  // The first manager to wake keeps the slot; a later one in the same scene still sets up its own
  // transports but is not found through Of.
  if (slot.manager == nullptr) slot.manager = this;
  serverObjects_ = std::make_unique<ServerReplication>(GetScene(), server_);
  clientObjects_ = std::make_unique<ClientReplication>(GetScene(), client_);
  WireServer();
  WireClient();
  receiveHook_ = GetScene().AddHook(FramePhase::Receive, [this] {
    server_.Poll();
    client_.Poll();
  });
  sendHook_ = GetScene().AddHook(FramePhase::Send, [this] {
    // Changes are written before the flushes, so they leave in the same frame they were made.
    if (server_.Active()) serverObjects_->Update(GetScene().clock.time);
    server_.Flush();
    client_.Flush();
  });
}

void NetworkManager::OnDestroy() {
  SceneNetworkManager& slot = GetScene().Service<SceneNetworkManager>();
  // Another manager may hold the slot, and its registration must survive this one's end.
  if (slot.manager == this) slot.manager = nullptr;
  // The hooks capture this manager, so they must not outlive it.
  GetScene().RemoveHook(receiveHook_);
  GetScene().RemoveHook(sendHook_);
  // A scene torn down with a running server stops it the regular way, so the game's stop
  // (saving) runs too.
  StopServer();
  // From here the game is no longer told about the client's end. The callback would also have
  // reset the client's objects, so that is done directly below.
  client_.onDisconnect = nullptr;
  client_.Stop();
  clientObjects_->Reset();
  serverObjects_->Reset();
  server_.Stop();
}

void NetworkManager::WireServer() {
  server_.onConnect = [this](NetConnection& connection) { OnServerConnect(connection); };
  server_.onDisconnect = [this](NetConnection& connection) {
    OnServerDisconnect(connection);
    // The layer's own part comes after the game's (which saves the player first): the player
    // objects go, and the connection leaves every observer set.
    serverObjects_->OnConnectionLost(connection);
  };
  // Being made ready walks every spawned object and starts sending what the connection may see:
  // only after its login, and once.
  server_.handlers.Register(
      ReadyMsg::MsgId,
      [this](NetConnection& connection, NetReader& reader) {
        ReadyMsg message;
        message.Deserialize(reader);
        if (connection.isReady) {
          connection.Log().Info("{} said it is ready again; refused", connection.ToString());
          return;
        }
        OnServerReady(connection);
      },
      Admission::Authenticated);
  server_.handlers.Register(AddPlayerMsg::MsgId, [this](NetConnection& connection, NetReader& reader) {
    AddPlayerMsg message;
    message.Deserialize(reader);
    OnServerAddPlayer(connection, message.playerControllerId);
  });
}

void NetworkManager::WireClient() {
  client_.onConnect = [this](NetConnection& connection) {
    // The replication's handlers are in place before the game's callback, which may answer at once
    // by calling ClientReady.
    clientObjects_->RegisterHandlers();
    OnClientConnect(connection);
  };
  client_.onDisconnect = [this](NetConnection& connection) {
    // The flag drops before the game's callback, while the objects are reset after it, so the
    // callback can still look at them.
    clientReady_ = false;
    OnClientDisconnect(connection);
    clientObjects_->Reset();
  };
  client_.onConnectFailed = [this](const std::string& reason) {
    clientReady_ = false;
    OnClientError(reason);
  };
}

// Splits at the last colon: "myhost:7000" gives host "myhost" and port 7000, and plain "myhost"
// gets the default port. "myhost:", "myhost:0", "myhost:70000" and "myhost:80x" are refused. A
// colon left in the host is refused too, so a bare IPv6 address does not parse. On failure the
// outputs may already have been changed.
bool NetworkManager::ParseAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port) {
  size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  port = defaultPort;
  if (colon != std::string::npos) {
    std::string portText = text.substr(colon + 1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // from_chars stops at the first character that is not a digit, so the end check is what
    // catches trailing text.
    if (error != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  return !host.empty() && host.find_first_of(": \t\r\n") == std::string::npos;
}

bool NetworkManager::StartServer() {
  CheckChannels(channels);
  std::string error;
  // A copy, so that filling in the timeout leaves the configured limits as they were.
  PeerLimits limits = peerLimits;
  limits.peerTimeoutMs = establishedTimeoutMs;
  bool started = server_.Listen(ServerConfig{networkPort, maxConnections, limits}, error);
  // The game can refuse the start and give its reason in `error`. The server is already listening
  // by then, so it has to be stopped again.
  if (started && !OnServerStarting(error)) {
    server_.Stop();
    started = false;
  }
  if (!started) {
    lastError_ = error;
    spdlog::error("server start failed: {}", error);
    return false;
  }
  spdlog::info("server listening on UDP port {}", server_.Port());
  OnStartServer();
  return true;
}

// Does nothing when the server is not running, so StopHost followed by OnDestroy gives the game
// one OnStopServer. That callback runs before the reset, while the spawned objects are still there
// to be saved.
void NetworkManager::StopServer() {
  if (!server_.Active()) return;
  OnStopServer();
  serverObjects_->Reset();
  server_.Stop();
  spdlog::info("server stopped");
}

bool NetworkManager::StartClient() {
  CheckChannels(channels);
  std::string host;
  uint16_t port = 0;
  if (!ParseAddress(networkAddress, networkPort, host, port)) {
    lastError_ = "bad server address: \"" + networkAddress + "\" (use HOST or HOST:PORT)";
    OnClientError(lastError_);
    return false;
  }
  std::string error;
  hostClient_ = false;
  clientReady_ = false;
  // True means only that the attempt has begun. Success or failure arrives later from Poll,
  // through onConnect or onConnectFailed.
  if (!client_.Connect(host, port, connectTimeoutMs, establishedTimeoutMs, error)) {
    lastError_ = error;
    OnClientError(error);
    return false;
  }
  spdlog::info("connecting to {}:{}", host, port);
  OnStartClient();
  return true;
}

void NetworkManager::StopClient() {
  // The disconnect notification that Stop delivers may itself ask to stop the client.
  if (!client_.Active() || stoppingClient_) return;
  stoppingClient_ = true;
  client_.Stop();
  // An established connection has already been reset by its disconnect callback; an attempt that
  // never came up gets no such callback, so the reset is repeated here.
  clientObjects_->Reset();
  clientObjects_->hostMode = false;
  clientReady_ = false;
  hostClient_ = false;
  stoppingClient_ = false;
  // Comes last, so the game sees the client fully stopped and may start another.
  OnStopClient();
}

bool NetworkManager::StartHost() {
  hostClient_ = true;  // so that OnStartServer already knows it serves a local client
  if (!StartServer()) {
    hostClient_ = false;
    return false;
  }
  auto pipe = std::make_shared<LocalPipe>();
  NetConnection& local = server_.AcceptLocal(pipe);
  // The client is only marked active here. Its onConnect waits for the next receive phase, by
  // which time host mode and the local client link below are set.
  client_.ConnectLocal(pipe);
  clientObjects_->hostMode = true;
  serverObjects_->SetLocalClient(clientObjects_.get(), &local);
  clientReady_ = false;
  OnStartClient();
  return true;
}

// The client goes first, so its stop callbacks run while the server is still up.
void NetworkManager::StopHost() {
  StopClient();
  StopServer();
}

void NetworkManager::ClientReady(NetConnection& connection) {
  connection.Send(ReadyMsg{});
  // Set as soon as the message is sent; no answer from the server is awaited.
  clientReady_ = true;
}

void NetworkManager::ClientAddPlayer(NetConnection& connection, int16_t playerControllerId) {
  AddPlayerMsg message;
  message.playerControllerId = playerControllerId;
  connection.Send(message);
}

void NetworkManager::OnClientError(const std::string& reason) { spdlog::warn("client: {}", reason); }

// Reached from the ReadyMsg handler, after repeats have been turned away.
void NetworkManager::OnServerReady(NetConnection& connection) { serverObjects_->SetReady(connection); }

GameObject* NetworkManager::GetStartPosition() {
  const std::vector<NetworkStartPosition*> starts = NetworkStartPosition::LiveIn(GetScene());
  if (starts.empty()) return nullptr;
  // Takes the start positions in turn: with three of them, a counter at 4 picks index 1 and moves
  // on to 5. The list is fetched anew at each call, so the turn shifts when positions come or go.
  GameObject& start = starts[nextStartPosition_++ % starts.size()]->Object();
  return &start;
}

}  // namespace vox
