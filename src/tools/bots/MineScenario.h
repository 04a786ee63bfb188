#pragma once
// Scenario mine: breaks the voxel in front of and below the bot (the top voxel of the next column,
// never water or the bottom layer), holding "MouseL" while its look ray is on that voxel, then
// walks to the middle of the column of the item drop it left (down into the hole, where the drop
// usually lies) so the server's pickup takes it, and picks the next voxel a little to the side.
// Prints `mined` when a voxel it hit is gone and `picked` when an item's total in the inventory
// rose.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "Walker.h"
#include "WorldScenario.h"

namespace vox {

class GameObject;

class MineScenario : public WorldScenario {
 public:
  MineScenario(ScenarioContext context, Player& player, ObservedWorld world);
  void Update(double now, float dt) override;
  void OnObjectSpawned(NetworkIdentity& identity) override;
  void OnObjectDestroyed(NetworkIdentity& identity) override;
  void OnInventoryChanged() override { inventoryChanged_ = true; }
  void Stop() override;

 private:
  enum class State { Choose, Hit, AwaitDrop, Chase, Wander };

  bool ChooseTarget(double now);
  void Hit(double now);
  void AwaitDrop(double now);
  glm::vec2 Chase(double now);
  void Next();
  GameObject* NearestDrop(glm::vec3 point, float within) const;
  void ReportPickups();
  void SetMouseL(bool held);

  Walker walker_;
  State state_ = State::Choose;
  float headingDegrees_ = 0.0f;
  double deadline_ = 0.0;
  // The voxel being hit.
  uint32_t targetNetId_ = 0;
  CellKey targetCell_{};
  std::string targetTag_;
  bool targetGone_ = false;
  bool hitSent_ = false;
  double nextPress_ = 0.0;
  // The drop being walked onto.
  uint32_t dropNetId_ = 0;
  bool dropGone_ = false;
  // Item drops in view, by net id.
  std::unordered_map<uint32_t, GameObject*> drops_;
  // Inventory totals by item name, as of the last look.
  std::map<std::string, int64_t> totals_;
  bool inventoryChanged_ = false;
};

}  // namespace vox
