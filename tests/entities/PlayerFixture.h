#pragma once
// A player on a running server, for the server-side rules of the player and its entity base: a
// scene with a network manager whose server listens on a free port, and one spawned object with a
// network identity and a Player. Item templates come from a small catalogue of this binary.
//
// Every change of a player list that the server would send to observers is recorded, in order,
// so a test can check that each changed slot travels exactly once and in the right order.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "game/data/ItemTemplate.h"
#include "game/entities/Player.h"
#include "support/LogCapture.h"

namespace vox {

inline void PrintTo(const Item& item, std::ostream* os) {
  *os << "{\"" << item.name << "\", " << (item.valid ? "valid" : "empty") << ", " << item.amount << "}";
}

namespace test {

// The catalogue: two blocks, potions of every kind, equipment for the head and the weapon slot and
// a few categories that fit no slot, and an item that never stacks.
inline nlohmann::json Catalogue() {
  return nlohmann::json::parse(R"({
    "Wood":        {"category": "Block", "maxStack": 10},
    "Stone":       {"category": "Block", "maxStack": 10},
    "Potion":      {"category": "Potion", "maxStack": 10, "usageHealth": 5, "usageDestroy": true},
    "Tonic":       {"category": "PotionRefill", "maxStack": 10, "usageHealth": 3},
    "Poison":      {"category": "Potion", "maxStack": 10, "usageHealth": -4, "usageDestroy": true},
    "Giant Draft": {"category": "Potion", "maxStack": 10, "usageHealth": 2147483647, "usageDestroy": true},
    "Helmet":      {"category": "EquipmentHead", "maxStack": 1, "equipHealthBonus": 3, "equipDefenseBonus": 2},
    "Crown":       {"category": "EquipmentHeadGear", "maxStack": 1, "equipHealthBonus": 2, "equipDamageBonus": 1},
    "Sword":       {"category": "EquipmentWeapon", "maxStack": 1, "equipDamageBonus": 4},
    "Trinket":     {"category": "Equipment", "maxStack": 1, "equipHealthBonus": 100},
    "Mask":        {"category": "MagicEquipmentHead", "maxStack": 1},
    "Ghost":       {"category": "Block", "maxStack": 0}
  })");
}

inline Item Held(const std::string& name, int32_t amount) { return Item{name, true, amount}; }
// An empty slot that still carries an old name and amount (emptying clears only `valid`).
inline Item Stale(const std::string& name, int32_t amount = 0) { return Item{name, false, amount}; }
inline Item None() { return Item{}; }

// A player that no server spawned, as a pure client holds it.
inline Player& UnspawnedPlayer(Scene& scene) {
  GameObject& object = scene.CreateObject("Player");
  object.AddComponent<NetworkIdentity>();
  return object.AddComponent<Player>();
}

struct ListChange {
  std::string list;
  ListOp op;
  uint32_t index;
  friend bool operator==(const ListChange&, const ListChange&) = default;
  friend void PrintTo(const ListChange& c, std::ostream* os) {
    *os << c.list << (c.op == ListOp::Set ? " set " : c.op == ListOp::Add ? " add " : " clear ") << c.index;
  }
};

inline ListChange InvSet(uint32_t index) { return {"inventory", ListOp::Set, index}; }
inline ListChange EquipSet(uint32_t index) { return {"equipment", ListOp::Set, index}; }

// Sits between the player's lists and the player: records each change, then hands it on.
class ChangeRecorder : public SyncListSink {
 public:
  void Watch(Player& player) {
    Bind(player.inventory(), "inventory");
    Bind(player.equipment(), "equipment");
    Bind(player.craftingItems(), "craftingItems");
  }
  void OnListChanged(SyncListBase& list, ListOp op, uint32_t index) override {
    for (const Watched& watched : watched_) {
      if (watched.list != &list) continue;
      changes.push_back({watched.name, op, index});
      if (watched.forward != nullptr) watched.forward->OnListChanged(list, op, index);
    }
  }
  std::vector<ListChange> changes;

 private:
  // A list, its name, and the sink it had before (the player's), which still gets every change.
  struct Watched {
    const SyncListBase* list;
    std::string name;
    SyncListSink* forward;
  };
  void Bind(SyncListBase& list, const std::string& name) {
    watched_.push_back({&list, name, list.Sink()});
    list.Bind(list.ListId(), this);
  }
  std::vector<Watched> watched_;
};

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ItemTemplate::LoadForTesting(Catalogue());
    manager_ = &scene_.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager_->networkPort = 0;
    ASSERT_TRUE(manager_->StartServer()) << manager_->LastError();
    GameObject& object = scene_.CreateObject("Player");
    object.AddComponent<NetworkIdentity>();
    player_ = &object.AddComponent<Player>();
    ASSERT_NE(manager_->ServerObjects().Spawn(object), 0u);
    ASSERT_TRUE(player_->IsServer());
    recorder_.Watch(*player_);
  }

  // Replaces both lists (equipment: the eight default slots, empty unless given) and forgets the
  // changes that filling them made.
  void Fill(const std::vector<Item>& inventory, std::vector<Item> equipment = {}) {
    equipment.resize(player_->equipmentTypes.size());
    player_->inventory().Clear();
    player_->equipment().Clear();
    for (const Item& item : inventory) player_->inventory().Add(item);
    for (const Item& item : equipment) player_->equipment().Add(item);
    recorder_.changes.clear();
  }

  static const ItemTemplate& Template(const std::string& name) { return ItemTemplate::dict().at(name); }
  std::vector<Item> Inventory() const { return player_->inventory().Items(); }
  std::vector<Item> Equipment() const { return player_->equipment().Items(); }
  const std::vector<ListChange>& Changes() const { return recorder_.changes; }

  LogCapture log_;
  ChangeRecorder recorder_;  // outlives the scene, whose lists point at it
  Scene scene_;
  NetworkManager* manager_ = nullptr;
  Player* player_ = nullptr;
};

}  // namespace test
}  // namespace vox
