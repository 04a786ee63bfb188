#include "BuildScenario.h"

#include <glm/geometric.hpp>

#include "Aim.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "game/data/ItemTemplate.h"
#include "game/entities/Player.h"
#include "game/world/Voxel.h"
#include "game/world/VoxelFaces.h"

namespace vox {

namespace {

constexpr double kPressPeriod = 1.0;
// The server refuses a block whose cell (a box of this half size) meets any collider.
constexpr float kPlacementHalfSize = 0.49f;

}  // namespace

BuildScenario::BuildScenario(ScenarioContext context, Player& player, ObservedWorld world)
    : WorldScenario(context, player, world) {
  headingDegrees_ = RandomDegrees(0.0f, 360.0f);
}

void BuildScenario::SetMouseR(bool held) { Input::Of(player_.GetScene()).SetButton("MouseR", held); }

void BuildScenario::Stop() { SetMouseR(false); }

std::optional<int32_t> BuildScenario::BlockSlot() const {
  for (int32_t slot = 0; slot < player_.toolbarSize; ++slot) {
    const int32_t index = player_.ToolbarToInventory(slot);
    if (index < 0 || index >= static_cast<int32_t>(player_.inventory().size())) continue;
    const Item& item = player_.inventory()[static_cast<size_t>(index)];
    if (item.valid && item.amount > 0 && !TemplateOf(item).spawnOnUse.empty()) return slot;
  }
  return std::nullopt;
}

std::optional<CellKey> BuildScenario::AimAtPlaceableFace() {
  const glm::vec3 feet = player_.Object().transform.position;
  const CellKey standing = ObservedWorld::ColumnOf(feet);
  const float reach = player_.playerSync.clickActionRange - 0.1f;
  PhysicsWorld* physics = PhysicsWorld::Find(player_.GetScene());
  if (physics == nullptr) return std::nullopt;
  for (int turn = 0; turn < 8; ++turn) {
    const float degrees = headingDegrees_ + 45.0f * static_cast<float>(turn);
    const glm::vec2 heading = HeadingOf(degrees);
    for (float distance : {1.5f, 2.0f, 1.0f}) {
      const glm::vec3 ahead = feet + glm::vec3(heading.x, 0.0f, heading.y) * distance;
      const CellKey column = ObservedWorld::ColumnOf(ahead);
      if (column.x == standing.x && column.z == standing.z) continue;
      // A voxel with two free cells above it: the first one is where the block goes.
      Voxel* support = world_.GroundVoxel(ahead, feet.y, false);
      if (support == nullptr) continue;
      const CellKey target{support->Cell().x, support->Cell().y + 1, support->Cell().z};
      const glm::vec3 centre = CellCentre(target);
      if (glm::distance(feet, centre) > reach) continue;
      // The server's own test, on what this client sees: the builder's body and its pickup
      // sphere (a trigger of radius 0.9, which counts too) and other players keep a cell closed.
      if (physics->CheckBox(centre, glm::vec3(kPlacementHalfSize), player_.interactionLayers)) continue;
      // Just under the middle of the top face: the ray comes down onto that face.
      AimAt(player_, CellCentre(support->Cell()) + glm::vec3(0.0f, 0.4f, 0.0f));
      auto hit = player_.RaycastForwardWithoutSelf(player_.playerSync.clickActionRange);
      if (!hit || &hit->collider->Object() != &support->Object()) continue;
      if (PlacementCell(support->Cell(), hit->point) != std::optional<CellKey>(target)) continue;
      headingDegrees_ = degrees;
      return target;
    }
  }
  return std::nullopt;
}

void BuildScenario::Update(double now, float) {
  if (!released_) {
    SetMouseR(false);  // up the frame after the press: one click, one placement request
    released_ = true;
  }
  if (pending_ && world_.VoxelAt(*pending_) != nullptr) {
    Event("placed", {{"cell", {pending_->x, pending_->y, pending_->z}}});
    pending_.reset();
  }
  if (now < nextPress_) return;
  nextPress_ = now + kPressPeriod;
  pending_.reset();  // a press a second ago that placed nothing (someone stood there)
  std::optional<int32_t> slot = BlockSlot();
  if (!slot) return;
  if (player_.toolbarSelection() != *slot) {
    // The selection goes on the unreliable channel: asked again each second until it shows.
    player_.CmdToolbarSelect(*slot);
    return;
  }
  std::optional<CellKey> target = AimAtPlaceableFace();
  if (!target) {
    headingDegrees_ += 45.0f;
    return;
  }
  // The bot's Update runs before the player's (the session object is older than the player), so
  // the player's click handling sees the button go down in this very frame.
  SetMouseR(true);
  released_ = false;
  pending_ = target;
}

}  // namespace vox
