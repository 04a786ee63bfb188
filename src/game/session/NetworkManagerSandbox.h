#pragma once
// The game's session component: starts as client, host or dedicated server, logs clients in by
// character name, turns refusals into popups on the client, and reacts to disconnects and quit.
// A server run's world is a ServerWorld, its character saves go through CharacterSaves; this
// component holds both and drives them from its server events and save timers.
//
// Login: the client sends LoginMsg with `id` as soon as its connection is up and marks itself
// ready; the server checks the name (length, characters, not in use) in that order and answers
// LoginOkMsg or an ErrorMsg whose disconnect flag is set. After LoginOkMsg the client asks for its
// player object.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/NetworkManager.h"

namespace vox {

class CharacterSaves;
class Characters;
class Database;
class ServerWorld;
class SessionListener;
class WorldGenerator;

class NetworkManagerSandbox : public NetworkManager {
 public:
  NetworkManagerSandbox();
  ~NetworkManagerSandbox() override;
  // Server: connections that passed the login and wait for their player object, with the name
  // each logged in with. Never holds a connection that has dropped.
  std::map<NetConnection*, std::string> lobby;
  // Client: the character name this client sends when it connects.
  std::string id;
  int charNameMaxLength = 16;
  // Logins beyond this many players (with a player object or waiting for one) are refused, so
  // that players leave room for connections that are still logging in, and the other way round.
  int maxPlayers = 256;
  float playerSaveInterval = 30.0f;
  float worldSaveInterval = 60.0f;
  // Server: the data directory; the saves live in its "Database" folder.
  std::string dataDir;

  // True while a client is active and has not yet been marked ready.
  bool IsConnecting() const;
  // Client: when it last received LoginOkMsg, on the steady clock; nullopt before the first. The
  // window measures from it how long the world takes to appear.
  std::optional<std::chrono::steady_clock::time_point> LoginOkTime() const { return loginOkAt_; }

  static bool IsValidCharName(const std::string& name);
  bool CharNameLoggedIn(const std::string& name) const;

  // Server: sends an ErrorMsg (type 2000) with the text and the disconnect flag.
  void ClientSendPopup(NetConnection& connection, const std::string& text, bool disconnect);

  // The process was started without graphics: starts a dedicated server (logged).
  bool StartHeadlessServer();

  // Server: saves every player character, spread over the next frames (repeating timer). A
  // graceful stop saves everyone at once and waits for their files to be written.
  void SavePlayers();
  // Player characters still to be saved by the running spread-out save.
  size_t PendingSaves() const;
  // Server: saves the world over the next frames (repeating timer); not while such a save still
  // runs. A graceful stop saves it at once.
  void SaveWorld();
  // Server: runs after every periodic or leaving save, `what` being "player" or "world", with its
  // seconds (a world save spread over frames: the time its steps took) and whether the file was
  // written.
  std::function<void(std::string_view what, double seconds, bool saved)> onSaved;
  // Server: the world generator of the running server; nullptr while no server runs.
  WorldGenerator* World() const;

 protected:
  void Awake() override;
  // Reports the character saves whose files were written (or failed) since the last frame.
  void Update() override;
  void OnApplicationQuit() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

  // Takes the data folder's lock (refused while another server holds it) and clears what
  // interrupted saves left there.
  bool OnServerStarting(std::string& error) override;
  void OnStartServer() override;
  void OnStopServer() override;
  void OnServerDisconnect(NetConnection& connection) override;
  void OnServerAddPlayer(NetConnection& connection, int16_t playerControllerId) override;
  void OnClientConnect(NetConnection& connection) override;
  void OnClientDisconnect(NetConnection& connection) override;
  void OnClientError(const std::string& reason) override;

 private:
  void OnServerLogin(NetConnection& connection, NetReader& reader);
  bool HasPlayer(const NetConnection& connection) const;
  // A character saved inside solid ground (a file written by a server that let moves into voxels
  // through, or a world whose settings changed) could not move at all: it starts on its column's
  // surface.
  void LiftOutOfSolid(GameObject& player);
  // Players with an object or waiting in the lobby for one, leaving out `except`'s lobby entry.
  size_t PlayerCount(NetConnection* except) const;
  void OnClientLoginOk(NetConnection& connection, NetReader& reader);
  void OnClientReceivePopup(NetConnection& connection, NetReader& reader);
  void ShowPopup(const std::string& text);
  void ShowLoginScreen(bool shown);
  void Notify(const std::function<void(SessionListener&)>& call);
  Characters& CharacterStore();
  CharacterSaves& Saves();
  Database& Storage();

  // Made on first use, from the data directory and name limit in force then, and kept.
  std::unique_ptr<Database> database_;
  std::unique_ptr<Characters> characters_;
  std::unique_ptr<CharacterSaves> saves_;
  // From a server's start (OnServerStarting) to its stop.
  std::unique_ptr<ServerWorld> world_;
  std::optional<std::chrono::steady_clock::time_point> loginOkAt_;
};

}  // namespace vox
