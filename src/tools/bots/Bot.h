#pragma once
// One bot: a client of its own (its own scene, session component and ENet connection) running the
// same client code as the game, with a listener that turns the session's events into JSON lines
// and drives the scenario.
//
// In the hostile scenario the session is the bot's own player (it makes the moves into solid
// voxels and sends every command in its hostile forms, PlayerAttack) and outlives the server's refusals: a connection the server closes or a
// connection attempt that fails prints "dropped" (`connection` "session") or "connect_failed",
// and the bot connects again a second later, until it is asked to leave.
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BotOutput.h"
#include "WorldScenario.h"
#include "engine/core/Scene.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/chat/ChatView.h"
#include "game/chat/MessageInfo.h"
#include "game/data/SyncListItem.h"
#include "game/session/SessionListener.h"

namespace vox {

class Tuning;

enum class Scenario { Login, Idle, Inventory, Walk, Mine, Build, Craft, Crack, Hostile, Chat, Mixed };

// What a bot saw of its connection over a run, one sample per "stats" line.
struct TrafficSamples {
  std::vector<double> rttMs;
  std::vector<double> bytesInPerS;
  std::vector<double> bytesOutPerS;
  std::vector<double> observed;
};

class NetworkIdentity;
class Player;

// Every line the bot's chat window would show is printed as a "chat" event: "channel" (local,
// whisper_from, whisper_to or info; the welcome lines are info whatever they look like), "sender"
// (the line's name part: the sender, the receiver of a whisper sent, empty for info) and "text"
// (the message alone).
//
// What a load run counts as going wrong prints an "error" event after the event it follows, with
// "what": "connect_failed", "refused" (the server closed the login with a message) or "lost" (the
// connection ended after the login without the bot leaving). The hostile scenario provokes these,
// so it prints none.
//
// With a stats interval, a logged-in bot prints "stats" that often: "observed" (the server's
// objects its client holds), "bytes_in_per_s" and "bytes_out_per_s" (its ENet host's traffic
// since the last line) and "rtt_ms" (ENet's round-trip estimate of the connection).
class Bot : public Component, public SessionListener, public ChatView {
 public:
  // `crack`: what the crack scenario does (unused by the others).
  Bot(int index, Scenario scenario, BotOutput& output, CrackOrders crack = {})
      : index_(index),
        scenario_(scenario),
        output_(output),
        crack_(std::move(crack)),
        random_(static_cast<uint32_t>(index) * 7919u + 1u) {}

  void Start() override;
  void Update() override;

  void OnSessionConnected() override;
  void OnSessionLoginOk() override;
  void OnSessionPopup(const std::string& text, bool causesDisconnect) override;
  void OnSessionDisconnected() override;
  void OnSessionConnectFailed(const std::string& reason) override;

  void AddMessage(const MessageInfo& message) override;
  // A line typed into the chat once the bot's player has spawned (a whisper too: "/w Bea psst").
  void SetSay(std::string text) { say_ = std::move(text); }
  // Seconds between two "stats" lines; 0 prints none.
  void SetStatsInterval(double seconds) { statsInterval_ = seconds; }

  // Graceful end: asks the server to close and waits (polling) for the acknowledgement; a bot
  // that is still connecting just stops.
  void Leave();
  // Called every frame by the driver: forces the end of a leave that got no answer in 1 s.
  void CheckLeaveTimeout();

  bool Done() const { return done_; }
  bool LoggedIn() const { return loggedIn_; }
  bool Refused() const { return refused_; }
  bool Failed() const { return failed_; }
  // A hostile bot counts as failed to connect only when none of its attempts came up.
  bool ConnectFailed() const { return scenario_ == Scenario::Hostile ? !everConnected_ : connectFailed_; }
  std::optional<double> LoginMs() const { return loginMs_; }
  // The connection ended after the login without the bot leaving.
  bool Lost() const { return lost_; }
  int Errors() const { return errors_; }
  const TrafficSamples& Samples() const { return samples_; }
  // Bytes this bot's ENet host received and sent (ENet packets after compression, without UDP and
  // IP headers), as last seen while its connections were up.
  uint64_t BytesIn() const { return earlierBytesIn_ + bytesIn_; }
  uint64_t BytesOut() const { return earlierBytesOut_ + bytesOut_; }

  void MarkConnectStart() { connectStart_ = output_.SecondsSinceStart(); }

 private:
  NetworkManagerSandbox& Session() const;
  void Answered();
  void OnObjectSpawned(NetworkIdentity& identity);
  void OnObjectDestroyed(NetworkIdentity& identity);
  void ReportSpawned(NetworkIdentity& identity, Player& player);
  void WatchList(Player& player, const char* listName, SyncListItem& list);
  void RandomInventoryAction(Player& player);
  // Chat scenario: a random local line, or now and then a whisper to a player it has seen.
  void RandomChatLine(Player& player);
  void SampleTraffic();
  void ReportStats(double now);
  void ReportError(const char* what);
  void ReportVoxels(double now);
  std::unique_ptr<WorldScenario> MakeWorldScenario(Player& player);
  // Hostile: the session ended or never came up without the bot leaving; connects again soon.
  void ScheduleReconnect();
  void Reconnect(double now);

  int index_;
  Scenario scenario_;
  BotOutput& output_;
  CrackOrders crack_;
  double connectStart_ = 0.0;
  std::optional<double> leaveStart_;
  std::optional<double> loginMs_;
  bool answered_ = false;
  bool loggedIn_ = false;
  bool refused_ = false;
  bool failed_ = false;
  bool connectFailed_ = false;
  bool done_ = false;
  bool everConnected_ = false;
  std::optional<double> reconnectAt_;
  Player* player_ = nullptr;
  double nextAction_ = 0.0;
  double nextVoxelsReport_ = 0.0;
  // Walk, mine and build: made when the player arrives, dropped when it goes.
  std::unique_ptr<WorldScenario> world_;
  uint64_t bytesIn_ = 0;
  uint64_t bytesOut_ = 0;
  uint64_t earlierBytesIn_ = 0;  // of the connections before a reconnect
  uint64_t earlierBytesOut_ = 0;
  std::mt19937 random_;
  std::string say_;
  double statsInterval_ = 0.0;
  double nextStats_ = 0.0;
  uint64_t statsBytesIn_ = 0;  // the totals at the last "stats" line
  uint64_t statsBytesOut_ = 0;
  TrafficSamples samples_;
  bool lost_ = false;
  int errors_ = 0;
  std::vector<std::string> seenNames_;  // players observed, for whispers
  std::vector<MessageInfo> linesBeforeSpawn_;
};

}  // namespace vox
