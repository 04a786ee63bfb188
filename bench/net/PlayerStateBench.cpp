// The player's state on the wire: the size and encode rate of a new player's initial state, and
// the encode rate of the two commonest change updates (toolbar selection; one inventory slot).
//
// Two initial states: the 30 / 8 / 4 slot layout with every slot empty, and the character a new
// login really gets (Characters::Create on a running server with assets/templates.json and
// assets/items.json, loaded back as the server does before it spawns the player). The "bytes" counter is the size of one
// encoding; items per second are encodings per second.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkIdentity.h"
#include "game/entities/Player.h"
#include "game/persistence/Database.h"
#include "game/session/Characters.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"

namespace vox {
namespace {

Player& MakeEmptyLayoutPlayer(Scene& scene) {
  GameObject& object = scene.CreateObject("Walker42");
  object.AddComponent<NetworkIdentity>();
  Player& player = object.AddComponent<Player>();
  player.sync._health = 10;
  for (int i = 0; i < 30; ++i) player.inventory().Add(Item{});
  for (int i = 0; i < 8; ++i) player.equipment().Add(Item{});
  for (int i = 0; i < 4; ++i) player.craftingItems().Add(Item{});
  player.ClearAllDirtyBits();
  return player;
}

// A new character as the server makes and loads it: a scene with the session objects and a
// server listening on a free port (equipment is chosen only where a server runs), the file written
// to a fresh folder under $TMPDIR (else /tmp) and removed again once the player object exists.
// nullptr when that fails.
Player* MakeNewCharacter(Scene& scene) {
  const auto level = spdlog::get_level();
  spdlog::set_level(spdlog::level::err);  // the start, create and load lines would clutter the table
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("voxsand-bench-player-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  NetworkManagerSandbox& session = CreateSessionObjects(scene, dataDir.string());
  session.networkPort = 0;
  GameObject* object = nullptr;
  if (session.StartServer()) {
    Database database(dataDir);
    Characters characters(database);
    if (characters.Create(scene, "Walker42", {0.0f, 0.0f, 0.0f})) object = characters.Load(scene, "Walker42");
    session.StopServer();
  }
  std::filesystem::remove_all(dataDir);
  spdlog::set_level(level);
  return object != nullptr ? object->GetComponent<Player>() : nullptr;
}

void EncodeInitial(benchmark::State& state, Player& player) {
  NetWriter writer;
  for (auto _ : state) {
    writer.Clear();
    player.OnSerialize(writer, true);
    benchmark::DoNotOptimize(writer.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(writer.Size());
}

void BM_PlayerInitialStateEmptySlots(benchmark::State& state) {
  Scene scene;
  EncodeInitial(state, MakeEmptyLayoutPlayer(scene));
}
BENCHMARK(BM_PlayerInitialStateEmptySlots);

void BM_PlayerInitialStateNewCharacter(benchmark::State& state) {
  Scene scene;
  Player* made = MakeNewCharacter(scene);
  if (made == nullptr) {
    state.SkipWithError("the new character could not be created and loaded");
    return;
  }
  Player& player = *made;
  int filled = 0;
  for (const auto* list : {&player.inventory(), &player.equipment(), &player.craftingItems()}) {
    for (const Item& item : *list) filled += item.valid ? 1 : 0;
  }
  EncodeInitial(state, player);
  state.counters["filled_slots"] = filled;
}
BENCHMARK(BM_PlayerInitialStateNewCharacter);

// One change update with only toolbarSelection dirty: set it, encode the update, clear the mask
// (what the server's send does for an observer once per frame).
void BM_PlayerUpdateToolbarSelection(benchmark::State& state) {
  Scene scene;
  Player& player = MakeEmptyLayoutPlayer(scene);
  NetWriter writer;
  int32_t selection = 0;
  for (auto _ : state) {
    selection = (selection + 1) & 7;
    player.SetToolbarSelection(selection);
    writer.Clear();
    player.OnSerialize(writer, false);
    player.ClearAllDirtyBits();
    benchmark::DoNotOptimize(writer.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(writer.Size());
}
BENCHMARK(BM_PlayerUpdateToolbarSelection);

// One inventory slot change (operation, index, element) as it goes into a list-change message;
// arg 0: the slot holds "Health Potion" x1 (a new character's first slot), arg 1: the slot is empty.
void BM_InventorySlotChange(benchmark::State& state) {
  Scene scene;
  Player& player = MakeEmptyLayoutPlayer(scene);
  const uint32_t index = 17;
  if (state.range(0) == 0) player.inventory().Set(index, Item{"Health Potion", true, 1});
  const SyncListBase& list = player.inventory();
  NetWriter writer;
  for (auto _ : state) {
    writer.Clear();
    list.WriteChange(writer, ListOp::Set, index);
    benchmark::DoNotOptimize(writer.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(writer.Size());
}
BENCHMARK(BM_InventorySlotChange)->ArgName("empty")->Arg(0)->Arg(1);

}  // namespace
}  // namespace vox
