#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <enet/enet.h>

#include "engine/core/GameObject.h"
#include "engine/net/EnetConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/core/Tuning.h"
#include "BuildScenario.h"
#include "CraftScenario.h"
#include "CrackScenario.h"
#include "MineScenario.h"
#include "MixedScenario.h"
#include "PlayerAttack.h"
#include "WalkScenario.h"
#include "game/chat/Chat.h"
#include "game/chat/MessageInfo.h"
#include "game/entities/Player.h"
#include "game/world/WorldRegistry.h"

namespace vox {

NetworkManagerSandbox& Bot::Session() const { return *Object().GetComponent<NetworkManagerSandbox>(); }

namespace {

// Seconds between two lines of the chat scenario: every few seconds, not in step with the others.
double ChatPause(std::mt19937& random) { return std::uniform_real_distribution<double>(2.0, 5.0)(random); }

nlohmann::ordered_json SlotJson(const Item& item) {
  if (!item.valid) return nullptr;
  return {{"name", item.name}, {"amount", item.amount}};
}

nlohmann::ordered_json ListJson(const SyncListItem& list) {
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  for (const Item& item : list) slots.push_back(SlotJson(item));
  return slots;
}

}  // namespace

void Bot::Start() {
  ClientReplication& objects = Session().ClientObjects();
  objects.onSpawn = [this](NetworkIdentity& identity) { OnObjectSpawned(identity); };
  objects.onDestroy = [this](NetworkIdentity& identity) { OnObjectDestroyed(identity); };
}

void Bot::OnObjectSpawned(NetworkIdentity& identity) {
  if (world_) world_->OnObjectSpawned(identity);
  auto* player = identity.Object().GetComponent<Player>();
  if (player == nullptr) return;
  if (identity.isLocalPlayer) {
    ReportSpawned(identity, *player);
    return;
  }
  output_.Event(index_, "observed", {{"netId", identity.netId}, {"name", identity.Object().name}, {"kind", "player"}});
  const std::string name = identity.Object().name.str();
  if (std::find(seenNames_.begin(), seenNames_.end(), name) == seenNames_.end()) seenNames_.push_back(name);
}

void Bot::OnObjectDestroyed(NetworkIdentity& identity) {
  if (world_) world_->OnObjectDestroyed(identity);
  auto* player = identity.Object().GetComponent<Player>();
  if (player == nullptr) return;
  if (player == player_) {
    player_ = nullptr;
    world_.reset();
    return;
  }
  output_.Event(index_, "unobserved", {{"netId", identity.netId}});
}

void Bot::ReportSpawned(NetworkIdentity& identity, Player& player) {
  player_ = &player;
  glm::vec3 p = identity.Object().transform.position;
  output_.Event(index_, "spawned",
                {{"netId", identity.netId},
                 {"position", {p.x, p.y, p.z}},
                 {"health", player.health()},
                 {"toolbarSelection", player.toolbarSelection()},
                 {"inventory", ListJson(player.inventory())},
                 {"equipment", ListJson(player.equipment())}});
  WatchList(player, "inventory", player.inventory());
  WatchList(player, "equipment", player.equipment());
  WatchList(player, "craftingItems", player.craftingItems());
  for (const MessageInfo& line : std::exchange(linesBeforeSpawn_, {})) AddMessage(line);
  nextAction_ = output_.SecondsSinceStart() + 0.25;
  nextVoxelsReport_ = output_.SecondsSinceStart() + 1.0;
  nextStats_ = output_.SecondsSinceStart() + statsInterval_;
  statsBytesIn_ = BytesIn();
  statsBytesOut_ = BytesOut();
  world_ = MakeWorldScenario(player);
  if (!say_.empty()) {
    if (auto* chat = player.Object().GetComponent<Chat>()) chat->OnSubmit(say_);
  }
  if (scenario_ == Scenario::Chat) nextAction_ = output_.SecondsSinceStart() + ChatPause(random_);
}

std::unique_ptr<WorldScenario> Bot::MakeWorldScenario(Player& player) {
  if (scenario_ != Scenario::Walk && scenario_ != Scenario::Mine && scenario_ != Scenario::Build &&
      scenario_ != Scenario::Craft && scenario_ != Scenario::Crack && scenario_ != Scenario::Hostile &&
      scenario_ != Scenario::Mixed) {
    return nullptr;
  }
  // The client has no world generator: the layers come from the same tuning values the server
  // reads (a server started with other values would need the bots started with them too).
  const Tuning* tuning = GetScene().tuning;
  ObservedWorld world(GetScene(), tuning != nullptr ? tuning->GetInt("WorldGenerator.bottom") : 19,
                      tuning != nullptr ? tuning->GetInt("WorldGenerator.top") : 48);
  ScenarioContext context{index_, output_, random_};
  switch (scenario_) {
    case Scenario::Walk: return std::make_unique<WalkScenario>(context, player, world);
    case Scenario::Mine: return std::make_unique<MineScenario>(context, player, world);
    case Scenario::Craft: return std::make_unique<CraftScenario>(context, player, world);
    case Scenario::Crack: return std::make_unique<CrackScenario>(context, player, world, crack_);
    case Scenario::Hostile: return std::make_unique<PlayerAttack>(context, player, world, GetScene().clock.time);
    case Scenario::Mixed:
      return std::make_unique<MixedScenario>(context, player, world, [this] {
        if (player_ != nullptr) RandomChatLine(*player_);
      });
    default: return std::make_unique<BuildScenario>(context, player, world);
  }
}

void Bot::WatchList(Player& player, const char* listName, SyncListItem& list) {
  list.OnChange([this, &player, &list, listName](ListOp, uint32_t index) {
    if (player_ != &player || index >= list.size()) return;
    const Item& item = list[index];
    output_.Event(index_, "list",
                  {{"list", listName},
                   {"index", index},
                   {"name", item.valid ? nlohmann::ordered_json(item.name) : nlohmann::ordered_json(nullptr)},
                   {"amount", item.amount}});
    if (world_ && &list == &player.inventory()) world_->OnInventoryChanged();
  });
}

void Bot::SampleTraffic() {
  // The host goes away with the connection, so its totals are copied while it is there.
  auto* connection = dynamic_cast<EnetConnection*>(Session().Client().Connection());
  if (connection == nullptr || connection->Peer() == nullptr) return;
  const ENetHost* host = connection->Peer()->host;
  bytesIn_ = host->totalReceivedData;
  bytesOut_ = host->totalSentData;
}

void Bot::ReportStats(double now) {
  if (statsInterval_ <= 0.0 || now < nextStats_) return;
  auto* connection = dynamic_cast<EnetConnection*>(Session().Client().Connection());
  if (connection == nullptr || connection->Peer() == nullptr) return;
  // The rates are over the time since the last line, which a stalled frame may have stretched.
  const double seconds = now - (nextStats_ - statsInterval_);
  nextStats_ += statsInterval_;
  if (nextStats_ <= now) nextStats_ = now + statsInterval_;  // after a stall: once, not a burst
  const double in = static_cast<double>(BytesIn() - std::exchange(statsBytesIn_, BytesIn())) / seconds;
  const double out = static_cast<double>(BytesOut() - std::exchange(statsBytesOut_, BytesOut())) / seconds;
  const double rtt = static_cast<double>(connection->Peer()->roundTripTime);
  const double observed = static_cast<double>(Session().ClientObjects().Objects().size());
  samples_.rttMs.push_back(rtt);
  samples_.bytesInPerS.push_back(in);
  samples_.bytesOutPerS.push_back(out);
  samples_.observed.push_back(observed);
  output_.Event(index_, "stats",
                {{"observed", observed},
                 {"bytes_in_per_s", std::round(in)},
                 {"bytes_out_per_s", std::round(out)},
                 {"rtt_ms", rtt}});
}

void Bot::ReportError(const char* what) {
  if (scenario_ == Scenario::Hostile) return;
  ++errors_;
  output_.Event(index_, "error", {{"what", what}});
}

void Bot::ReportVoxels(double now) {
  if (now < nextVoxelsReport_) return;
  nextVoxelsReport_ += 1.0;
  if (nextVoxelsReport_ <= now) nextVoxelsReport_ = now + 1.0;  // after a stall: once, not a burst
  output_.Event(index_, "voxels", {{"count", WorldRegistry::Of(GetScene()).voxels.size()}});
}

void Bot::Update() {
  SampleTraffic();
  double now = output_.SecondsSinceStart();
  Reconnect(now);
  if (player_ == nullptr || done_ || leaveStart_) return;
  ReportVoxels(now);
  ReportStats(now);
  if (world_) world_->Update(GetScene().clock.time, static_cast<float>(GetScene().clock.deltaTime));
  if (now < nextAction_) return;
  if (scenario_ == Scenario::Inventory) {
    nextAction_ = now + 0.25;
    RandomInventoryAction(*player_);
  } else if (scenario_ == Scenario::Chat) {
    nextAction_ = now + ChatPause(random_);
    RandomChatLine(*player_);
  }
}

void Bot::RandomChatLine(Player& player) {
  auto* chat = player.Object().GetComponent<Chat>();
  if (chat == nullptr) return;
  static constexpr const char* kLines[] = {
      "hello", "anyone around?", "found some stone over here", "nice view from up here",
      "need wood, anyone?", "watch out for the water", "brb", "where is everyone going?",
  };
  const std::string line = kLines[std::uniform_int_distribution<size_t>(0, std::size(kLines) - 1)(random_)];
  if (!seenNames_.empty() && std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
    const std::string& to = seenNames_[std::uniform_int_distribution<size_t>(0, seenNames_.size() - 1)(random_)];
    chat->OnSubmit(chat->WhisperPrefix(to) + line);
    return;
  }
  chat->OnSubmit(line);
}

void Bot::AddMessage(const MessageInfo& message) {
  // The welcome lines come as the player object becomes the local player's, before the spawn is
  // reported: they follow the "spawned" event.
  if (player_ == nullptr) {
    linesBeforeSpawn_.push_back(message);
    return;
  }
  const char* channel = "info";
  switch (message.kind) {
    case ChatLineKind::Local: channel = "local"; break;
    case ChatLineKind::WhisperFrom: channel = "whisper_from"; break;
    case ChatLineKind::WhisperTo: channel = "whisper_to"; break;
    case ChatLineKind::Info: channel = "info"; break;
  }
  output_.Event(index_, "chat", {{"channel", channel}, {"sender", message.sender}, {"text", message.message}});
}

void Bot::RandomInventoryAction(Player& player) {
  int32_t slots = static_cast<int32_t>(player.inventory().size());
  if (slots < 2) return;
  std::uniform_int_distribution<int32_t> slot(0, slots - 1);
  std::uniform_int_distribution<int> action(0, 3);
  int32_t from = slot(random_);
  int32_t to = slot(random_);
  switch (action(random_)) {
    case 0: player.CmdSwapInventoryInventory(from, to); break;
    case 1: player.CmdInventorySplit(from, to); break;
    case 2: player.CmdInventoryMerge(from, to); break;
    default: player.CmdToolbarSelect(std::uniform_int_distribution<int32_t>(0, player.toolbarSize - 1)(random_)); break;
  }
}

void Bot::OnSessionConnected() {
  everConnected_ = true;
  output_.Event(index_, "connected");
}

void Bot::Answered() {
  if (answered_) return;
  answered_ = true;
  loginMs_ = (output_.SecondsSinceStart() - connectStart_) * 1000.0;
}

void Bot::OnSessionLoginOk() {
  Answered();
  loggedIn_ = true;
  output_.Event(index_, "login_ok");
  if (scenario_ == Scenario::Login) Leave();
}

void Bot::OnSessionPopup(const std::string& text, bool causesDisconnect) {
  if (!loggedIn_ && causesDisconnect) {
    Answered();
    refused_ = true;
  }
  output_.Event(index_, "popup", {{"text", text}, {"disconnect", causesDisconnect}});
  if (refused_ && causesDisconnect) ReportError("refused");
}

void Bot::OnSessionDisconnected() {
  if (scenario_ == Scenario::Hostile && !leaveStart_ && !done_) {
    output_.Event(index_, "dropped", {{"connection", "session"}});
    ScheduleReconnect();
    return;
  }
  output_.Event(index_, "disconnected");
  if (loggedIn_ && !leaveStart_ && !done_) {
    lost_ = true;
    ReportError("lost");
  }
  if (!answered_) failed_ = true;
  done_ = true;
}

void Bot::OnSessionConnectFailed(const std::string& reason) {
  output_.Event(index_, "connect_failed", {{"reason", reason}});
  if (scenario_ == Scenario::Hostile && !leaveStart_ && !done_) {
    ScheduleReconnect();
    return;
  }
  ReportError("connect_failed");
  failed_ = true;
  connectFailed_ = true;
  done_ = true;
}

void Bot::ScheduleReconnect() {
  // The totals of this connection's host would be lost with it.
  earlierBytesIn_ += std::exchange(bytesIn_, 0);
  earlierBytesOut_ += std::exchange(bytesOut_, 0);
  player_ = nullptr;
  world_.reset();
  reconnectAt_ = output_.SecondsSinceStart() + 1.0;
}

void Bot::Reconnect(double now) {
  if (!reconnectAt_ || now < *reconnectAt_ || done_ || leaveStart_) return;
  reconnectAt_.reset();
  Session().StartClient();  // a failure comes back as connect_failed, which schedules the next try
}

void Bot::Leave() {
  reconnectAt_.reset();
  if (done_ || leaveStart_) return;
  if (world_) world_->Stop();
  NetworkManagerSandbox& session = Session();
  NetConnection* connection = session.Client().Connection();
  if (session.Client().Connected() && connection != nullptr && connection->IsOpen()) {
    leaveStart_ = output_.SecondsSinceStart();
    connection->Disconnect();  // the disconnect event arrives with the server's acknowledgement
  } else {
    if (!answered_) failed_ = true;
    session.StopClient();
    done_ = true;
  }
}

void Bot::CheckLeaveTimeout() {
  if (done_ || !leaveStart_) return;
  if (output_.SecondsSinceStart() - *leaveStart_ >= 1.0) {
    Session().StopClient();  // reports "disconnected" through the session
    done_ = true;
  }
}

}  // namespace vox
