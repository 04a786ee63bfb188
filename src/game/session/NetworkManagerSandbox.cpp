// The game's session component (the contract is in NetworkManagerSandbox.h).
//
// Index:
//   [SECTION] the component and its parts
//   [SECTION] server
//   [SECTION] client
//   [SECTION] views
#include "game/session/NetworkManagerSandbox.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/LogLimiter.h"
#include "engine/core/LogText.h"
#include "engine/core/Rounding.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/platform/DataDirectory.h"
#include "game/common/Utils.h"
#include "game/entities/Player.h"
#include "game/persistence/Database.h"
#include "game/session/CharacterSaves.h"
#include "game/session/Characters.h"
#include "game/session/LoginScreenView.h"
#include "game/session/NetworkPosition.h"
#include "game/session/PopupView.h"
#include "game/session/ServerWorld.h"
#include "game/session/SessionListener.h"
#include "game/session/SessionMessages.h"
#include "game/world/WorldGenerator.h"

namespace vox {

namespace {
constexpr const char* kAlreadyHasPlayer = "connection already has a player";
constexpr const char* kServerFull = "server is full";
}  // namespace

// [SECTION] the component and its parts

NetworkManagerSandbox::NetworkManagerSandbox() = default;
NetworkManagerSandbox::~NetworkManagerSandbox() = default;

bool NetworkManagerSandbox::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<NetworkManagerSandbox> kHandlers{{"SavePlayers", &NetworkManagerSandbox::SavePlayers},
                                                             {"SaveWorld", &NetworkManagerSandbox::SaveWorld}};
  return kHandlers.Call(*this, name, args) || NetworkManager::CallHandler(name, args);
}

Characters& NetworkManagerSandbox::CharacterStore() {
  if (characters_ == nullptr) characters_ = std::make_unique<Characters>(Storage());
  return *characters_;
}

CharacterSaves& NetworkManagerSandbox::Saves() {
  if (saves_ == nullptr) {
    saves_ = std::make_unique<CharacterSaves>(*this, ServerObjects(), CharacterStore());
    saves_->onSaved = [this](double seconds, bool saved) {
      if (onSaved) onSaved("player", seconds, saved);
    };
  }
  return *saves_;
}

Database& NetworkManagerSandbox::Storage() {
  if (database_ == nullptr) {
    // No folder given: the per-user data directory, as the program itself would choose.
    database_ = std::make_unique<Database>(dataDir.empty() ? ResolveDataDirectory("") : std::filesystem::path(dataDir),
                                           charNameMaxLength);
  }
  return *database_;
}

void NetworkManagerSandbox::Awake() {
  NetworkManager::Awake();
  if (const Tuning* tuning = GetScene().tuning) {
    charNameMaxLength = tuning->GetInt("NetworkManagerSandbox.charNameMaxLength");
    // A period of 0 or less would make the repeating save a single one at the start: refused.
    auto interval = [&](const char* key, float fallback) {
      const float value = tuning->GetFloat(key);
      if (value > 0.0f) return value;
      spdlog::error("{} must be more than 0 seconds, not {}: {} is used", key, value, fallback);
      return fallback;
    };
    playerSaveInterval = interval("NetworkManagerSandbox.playerSaveInterval", playerSaveInterval);
    worldSaveInterval = interval("NetworkManagerSandbox.worldSaveInterval", worldSaveInterval);
    networkAddress = tuning->GetString("NetworkManager.networkAddress");
    networkPort = static_cast<uint16_t>(tuning->GetInt("NetworkManager.networkPort"));
    maxConnections = tuning->GetInt("NetworkManager.maxConnections");
    connectTimeoutMs = tuning->GetInt("NetworkManager.connectTimeoutMs");
    establishedTimeoutMs = tuning->GetInt("NetworkManager.establishedTimeoutMs");
    peerLimits.loginTimeout = tuning->GetDouble("NetworkManager.loginTimeout");
    peerLimits.maxMessagesPerFrame = std::max(1, tuning->GetInt("NetworkManager.maxMessagesPerFrame"));
    auto bytes = [&](const char* key) { return static_cast<size_t>(std::max(1, tuning->GetInt(key))); };
    peerLimits.maxReceiveBytesPerFrame = bytes("NetworkManager.maxReceiveBytesPerFrame");
    peerLimits.maxBacklogBytes = bytes("NetworkManager.maxBacklogBytes");
    peerLimits.maxPacketBytes = bytes("NetworkManager.maxPacketBytes");
    maxPlayers = tuning->GetInt("NetworkManagerSandbox.maxPlayers");
    bool netShow = tuning->GetBool("NetworkManager.netShow");
    Server().handlers.logMessages = netShow;
    Client().handlers.logMessages = netShow;
  }
  // In force whenever this process is a server, also after a stop and a new start: the server's
  // handlers outlive its sockets.
  Server().handlers.Register(LoginMsg::MsgId, [this](NetConnection& connection, NetReader& reader) {
    OnServerLogin(connection, reader);
  });
}

void NetworkManagerSandbox::Update() {
  NetworkManager::Update();
  if (characters_ != nullptr) Saves().ReportFinished();
}

bool NetworkManagerSandbox::StartHeadlessServer() {
  spdlog::info("headless mode detected, starting dedicated server");
  return StartServer();
}

bool NetworkManagerSandbox::IsConnecting() const { return IsClientActive() && !IsClientReady(); }

// [SECTION] server

bool NetworkManagerSandbox::OnServerStarting(std::string& error) {
  auto world = std::make_unique<ServerWorld>(GetScene(), Storage());
  if (!world->TakeFolder(error)) return false;
  world_ = std::move(world);
  return true;
}

void NetworkManagerSandbox::OnStartServer() {
  ShowLoginScreen(false);
  if (!HasLocalClient()) {
    // A dedicated server ticks at the fixed physics step rate; a host keeps its frame rate.
    int rate = RoundToInt(1.0 / GetScene().clock.fixedDeltaTime).value_or(50);
    GetScene().clock.targetFrameRate = rate;
    spdlog::info("server tick rate set to: {} (1 / fixed physics step)", rate);
  }
  world_->Start(ServerObjects());
  InvokeRepeating("SavePlayers", playerSaveInterval, playerSaveInterval);
  InvokeRepeating("SaveWorld", worldSaveInterval, worldSaveInterval);
}

void NetworkManagerSandbox::OnStopServer() {
  CancelInvoke("SaveWorld");
  CancelInvoke("SavePlayers");
  // A graceful stop keeps everyone's progress instead of losing what the last timer missed:
  // everyone is saved now, whatever a spread-out save had still to do, and the world after them.
  // The stop waits for every character file still being written, so none is lost to the exit.
  Saves().SaveEveryoneNow();
  Saves().FinishWrites();
  if (world_ != nullptr) world_->Stop();
  world_.reset();
  lobby.clear();
}

void NetworkManagerSandbox::SavePlayers() { Saves().SaveEveryoneOverFrames(); }

size_t NetworkManagerSandbox::PendingSaves() const { return saves_ != nullptr ? saves_->Pending() : 0; }

void NetworkManagerSandbox::SaveWorld() {
  if (world_ == nullptr) return;
  world_->SaveOverFrames([this](double workSeconds, bool saved) {
    if (onSaved) onSaved("world", workSeconds, saved);
  });
}

WorldGenerator* NetworkManagerSandbox::World() const { return world_ != nullptr ? world_->Generator() : nullptr; }

void NetworkManagerSandbox::OnServerLogin(NetConnection& connection, NetReader& reader) {
  // Lines a peer's messages cause go through its limiter: a flood of logins writes a few.
  LogLimiter& log = connection.Log();
  log.Info("OnServerLogin {}", connection.ToString());
  LoginMsg message;
  message.Deserialize(reader);
  const std::string& name = message.id;

  const char* refusal = nullptr;
  if (HasPlayer(connection)) {
    // One connection, one player: a second one would be a second character that is never saved.
    log.Info("login refused, connection already has a player: {}", LogText(name));
    refusal = kAlreadyHasPlayer;
  } else if (CountCharacters(name) > static_cast<size_t>(charNameMaxLength)) {
    log.Info("charname too long: {}", LogText(name));
    refusal = "charname too long";
  } else if (!IsValidCharName(name)) {
    log.Info("invalid charname for: {}", LogText(name));
    refusal = "invalid id";
  } else if (CharNameLoggedIn(name)) {
    log.Info("charname already logged in: {}", LogText(name));
    refusal = "already logged in";
  } else if (PlayerCount(&connection) >= static_cast<size_t>(maxPlayers)) {
    log.Info("server full ({} players): login refused for: {}", maxPlayers, name);
    refusal = kServerFull;
  }
  if (refusal != nullptr) {
    // The connection stays open; the client disconnects itself when it reads the flag.
    ClientSendPopup(connection, refusal, true);
    return;
  }
  log.Info("login successful: {}", name);
  connection.isAuthenticated = true;
  lobby[&connection] = name;
  connection.Send(LoginOkMsg{});
}

bool NetworkManagerSandbox::HasPlayer(const NetConnection& connection) const {
  return !ServerObjects().PlayerObjects(connection).empty();
}

size_t NetworkManagerSandbox::PlayerCount(NetConnection* except) const {
  size_t waiting = lobby.size() - (lobby.count(except) != 0 ? 1 : 0);
  return ServerObjects().PlayerConnectionCount() + waiting;
}

bool NetworkManagerSandbox::IsValidCharName(const std::string& name) {
  if (IsNullOrWhiteSpace(name)) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool NetworkManagerSandbox::CharNameLoggedIn(const std::string& name) const {
  for (const auto& [connection, lobbyName] : lobby) {
    if (lobbyName == name) return true;
  }
  // Player objects bear their character name as object name. Only the connections' player
  // objects can carry a Player, so the voxels and drops need not be walked.
  bool found = false;
  ServerObjects().ForEachPlayerObject([&](const NetworkIdentity& identity) {
    found = found || (identity.Object().name == name && identity.Object().GetComponent<Player>() != nullptr);
  });
  return found;
}

void NetworkManagerSandbox::ClientSendPopup(NetConnection& connection, const std::string& text, bool disconnect) {
  ErrorMsg message;
  message.text = text;
  message.causesDisconnect = disconnect;
  connection.Send(message);
}

void NetworkManagerSandbox::OnServerAddPlayer(NetConnection& connection, int16_t /*playerControllerId*/) {
  LogLimiter& log = connection.Log();
  log.Info("OnServerAddPlayer");
  if (HasPlayer(connection)) {
    log.Info("AddPlayer: refused, {} already has a player", connection.ToString());
    ClientSendPopup(connection, kAlreadyHasPlayer, true);
    return;
  }
  auto entry = lobby.find(&connection);
  if (entry == lobby.end()) {
    log.Info("AddPlayer: not in lobby{}", connection.ToString());
    ClientSendPopup(connection, "AddPlayer: not in lobby", true);
    return;
  }
  const std::string name = entry->second;
  log.Info("add {}", name);
  Characters& characters = CharacterStore();
  GameObject* player = nullptr;
  // The file work may throw (a Characters folder that cannot be searched): that costs this login
  // only, never the server and everyone on it.
  try {
    if (!characters.Exists(name)) {
      glm::vec3 start(0.0f);
      if (GameObject* point = GetStartPosition()) {
        start = point->transform.position;
      } else {
        spdlog::warn("no start points authored: new character {} starts at the origin", name);
      }
      if (WorldGenerator* world = World()) start = world->SurfaceStart(start);
      characters.Create(GetScene(), name, start);
    }
    player = characters.Load(GetScene(), name);
  } catch (const std::exception& error) {
    spdlog::error("character {} cannot be loaded or created: {}", name, LogText(error.what()));
  }
  if (player != nullptr) LiftOutOfSolid(*player);
  bool added = player != nullptr && ServerObjects().AddPlayerForConnection(connection, *player);
  if (player != nullptr && !added) {
    // The layer has destroyed the object: a player that never gets its object would wait forever.
    spdlog::error("the player object of {} cannot be sent to its owner", name);
  }
  if (!added) {
    spdlog::info("OnSeverAddPlayer failed to load or create the player");
    ClientSendPopup(connection, "AddPlayer: failed to load or create", true);
  }
  lobby.erase(&connection);
}

void NetworkManagerSandbox::LiftOutOfSolid(GameObject& player) {
  auto* body = player.GetComponent<NetworkPosition>();
  WorldGenerator* world = World();
  if (world == nullptr || body == nullptr) return;
  const glm::vec3 at = player.transform.position;
  const std::optional<CellKey> solid = body->SolidCellUnderBody(at);
  if (!solid) return;
  const glm::vec3 surface = world->SurfaceStart(at);
  spdlog::warn("{} was saved inside the solid voxel at ({}, {}, {}); starts on the surface at ({}, {}, {})",
               player.name, solid->x, solid->y, solid->z, surface.x, surface.y, surface.z);
  player.transform.position = surface;
}

void NetworkManagerSandbox::OnServerDisconnect(NetConnection& connection) {
  // Connections that never logged in come and go by the thousand under attack: their lines share
  // one limiter.
  LogLimiter& log = connection.isAuthenticated ? connection.Log() : Server().StrangerLog();
  log.Info("OnServerDisconnect {}", connection.ToString());
  Player* player = nullptr;
  for (GameObject* object : ServerObjects().PlayerObjects(connection)) {
    if ((player = object->GetComponent<Player>()) != nullptr) break;
  }
  if (player != nullptr) {
    Saves().Save(*player);
  } else {
    log.Info("no player to save for: {}", connection.ToString());
  }
  lobby.erase(&connection);
  // The layer then destroys the connection's player objects on the network.
}

// [SECTION] client

void NetworkManagerSandbox::OnClientConnect(NetConnection& connection) {
  spdlog::info("OnClientConnect");
  Client().handlers.Register(ErrorMsg::MsgId, [this](NetConnection& from, NetReader& reader) {
    OnClientReceivePopup(from, reader);
  });
  Client().handlers.Register(LoginOkMsg::MsgId, [this](NetConnection& from, NetReader& reader) {
    OnClientLoginOk(from, reader);
  });
  Notify([](SessionListener& listener) { listener.OnSessionConnected(); });
  LoginMsg login;
  login.id = id;
  if (!connection.Send(login)) {
    // A name too long to write at all: nothing was sent, so say why instead of waiting forever.
    ShowPopup("charname too long");
    StopClient();
    return;
  }
  spdlog::info("login message was sent");
  ClientReady(connection);
}

void NetworkManagerSandbox::OnClientLoginOk(NetConnection& connection, NetReader& reader) {
  loginOkAt_ = std::chrono::steady_clock::now();
  LoginOkMsg message;
  message.Deserialize(reader);
  spdlog::info("OnClientLoginOk {}", connection.ToString());
  ShowLoginScreen(false);
  ClientAddPlayer(connection, 0);
  Notify([](SessionListener& listener) { listener.OnSessionLoginOk(); });
}

void NetworkManagerSandbox::OnClientReceivePopup(NetConnection& connection, NetReader& reader) {
  ErrorMsg message;
  message.Deserialize(reader);
  spdlog::info("OnClientReceivePopup: {}", LogText(message.text));
  ShowPopup(message.text);
  Notify([&](SessionListener& listener) { listener.OnSessionPopup(message.text, message.causesDisconnect); });
  if (message.causesDisconnect) {
    bool host = IsHost();
    connection.Disconnect();
    if (host) StopHost();  // a refused host stops itself
  }
}

void NetworkManagerSandbox::OnClientDisconnect(NetConnection&) {
  spdlog::info("OnClientDisconnect");
  if (Client().LastDisconnectReason() == DisconnectReason::ServerFull) ShowPopup(kServerFull);
  ShowPopup("Disconnected.");
  ShowLoginScreen(true);
  StopClient();
  Notify([](SessionListener& listener) { listener.OnSessionDisconnected(); });
}

void NetworkManagerSandbox::OnClientError(const std::string& reason) {
  NetworkManager::OnClientError(reason);
  ShowPopup(reason);
  ShowPopup("Disconnected.");
  ShowLoginScreen(true);
  Notify([&](SessionListener& listener) { listener.OnSessionConnectFailed(reason); });
}

void NetworkManagerSandbox::OnApplicationQuit() {
  if (IsClientActive() && Client().Connected()) {
    StopClient();
    spdlog::info("OnApplicationQuit: stopped client");
  }
}

// [SECTION] views

void NetworkManagerSandbox::Notify(const std::function<void(SessionListener&)>& call) {
  for (SessionListener* listener : GetScene().FindObjectsOfType<SessionListener>()) call(*listener);
}

void NetworkManagerSandbox::ShowPopup(const std::string& text) {
  if (auto* popup = GetScene().FindObjectOfType<PopupView>()) popup->Show(text);
}

void NetworkManagerSandbox::ShowLoginScreen(bool shown) {
  if (auto* login = GetScene().FindObjectOfType<LoginScreenView>()) {
    if (shown) {
      login->Show();
    } else {
      login->Hide();
    }
  }
}

}  // namespace vox
