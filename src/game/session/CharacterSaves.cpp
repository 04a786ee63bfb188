#include "game/session/CharacterSaves.h"

#include <chrono>
#include <memory>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/SteppedTask.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReplication.h"
#include "game/entities/Player.h"
#include "game/session/Characters.h"

namespace vox {

namespace {
// Main-loop time the periodic save may take from one server frame (a frame is 20 ms): the
// encoding of the records; the disk work is the writer thread's.
constexpr std::chrono::milliseconds kSaveBudget{4};
}  // namespace

CharacterSaves::CharacterSaves(Component& owner, const ServerReplication& objects, Characters& store)
    : owner_(owner), objects_(objects), store_(store) {}

CharacterSaves::~CharacterSaves() { FinishWrites(); }

void CharacterSaves::Save(const Player& player) {
  const auto start = std::chrono::steady_clock::now();
  if (const std::optional<uint64_t> ticket = store_.Save(player)) {
    awaited_[player.Object().name.str()] = *ticket;
  } else if (onSaved) {
    onSaved(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), false);
  }
}

void CharacterSaves::ReportFinished() {
  if (store_.Outstanding() == 0) return;
  for (const CharacterWriter::Outcome& outcome : store_.TakeFinished()) {
    auto it = awaited_.find(outcome.name);
    if (it == awaited_.end()) continue;  // a new character's file, or a save reported already
    const bool newest = outcome.ticket >= it->second;
    // A failed write of older bytes is a failed save too; the newest bytes still follow it.
    if (!outcome.written || newest) {
      if (outcome.written) spdlog::info("saved:{}", outcome.name);
      if (onSaved) onSaved(outcome.seconds, outcome.written);
    }
    if (newest) awaited_.erase(it);
  }
}

void CharacterSaves::FinishWrites() {
  store_.Flush();
  ReportFinished();
}

std::vector<uint32_t> CharacterSaves::PlayerNetIds() const {
  std::vector<uint32_t> ids;
  for (NetworkIdentity* identity : objects_.Spawned()) {
    if (identity->Object().GetComponent<Player>() != nullptr) ids.push_back(identity->netId);
  }
  return ids;
}

std::vector<uint32_t> CharacterSaves::ConnectionPlayerNetIds() const {
  std::vector<uint32_t> ids;
  objects_.ForEachPlayerObject([&](NetworkIdentity& identity) {
    if (identity.Object().GetComponent<Player>() != nullptr) ids.push_back(identity.netId);
  });
  return ids;
}

void CharacterSaves::SavePlayer(uint32_t netId) {
  NetworkIdentity* identity = objects_.Find(netId);
  auto* player = identity != nullptr ? identity->Object().GetComponent<Player>() : nullptr;
  if (player != nullptr) Save(*player);
}

void CharacterSaves::SaveEveryoneOverFrames() {
  // Each save reads a player's state and encodes it on the main loop: for hundreds of players
  // that is milliseconds, so a round is spread over frames.
  bool running = !pending_.empty();
  pending_ = ConnectionPlayerNetIds();
  if (running) return;  // the task of the last round goes on with the fresh list
  owner_.GetScene().StartTask(owner_, std::make_unique<LambdaTask>([this] {
    auto start = std::chrono::steady_clock::now();
    while (!pending_.empty()) {
      uint32_t netId = pending_.back();
      pending_.pop_back();
      SavePlayer(netId);
      if (std::chrono::steady_clock::now() - start >= kSaveBudget) break;
    }
    return pending_.empty();
  }));
}

void CharacterSaves::SaveEveryoneNow() {
  pending_.clear();
  for (uint32_t netId : PlayerNetIds()) SavePlayer(netId);
}

}  // namespace vox
