#pragma once
// Scenario build: selects a toolbar slot holding a block item and, once a second, aims at the top
// face of a voxel in front and presses "MouseR" (down one frame, up the next), so the game's own
// click handling asks the server to place the block on that face. Prints `placed` when a voxel
// appears at the aimed cell. When the selected slot runs out it moves on to the next block item.
#include <optional>

#include "WorldScenario.h"

namespace vox {

class BuildScenario : public WorldScenario {
 public:
  BuildScenario(ScenarioContext context, Player& player, ObservedWorld world);
  void Update(double now, float dt) override;
  void Stop() override;

 private:
  // The toolbar position of the first slot holding a placeable item; nothing when there is none.
  std::optional<int32_t> BlockSlot() const;
  std::optional<CellKey> AimAtPlaceableFace();
  void SetMouseR(bool held);

  float headingDegrees_ = 0.0f;
  double nextPress_ = 1.0;
  bool released_ = true;
  std::optional<CellKey> pending_;
};

}  // namespace vox
