#pragma once
// The health display: one heart per point of the local player's maximum health, in a row at the
// top left of the screen, full for each point the player has and empty for the rest (a health of
// 3 of 10 shows three full and seven empty hearts; there are no half hearts). The row grows and
// shrinks at its end as the maximum changes (equipment). Without a local player it shows nothing.
#include <string>
#include <vector>

#include "engine/gui/GuiComponent.h"

namespace vox {

class UIHearts : public GuiComponent {
 public:
  enum class Heart { Empty, Full };

  // Picture files of the two hearts.
  std::string heartEmpty;
  std::string heartFull;
  float heartSize = 24.0f;  // pixels on the screen
  float margin = 12.0f;     // from the screen's top left corner
  int perRow = 10;          // more hearts start a second row

  // The hearts as the last refresh left them, first to last.
  const std::vector<Heart>& Hearts() const { return hearts_; }

  // Brings the hearts up to date with the local player; no change without one.
  void Refresh();
  void OnGui() override;

 private:
  std::vector<Heart> hearts_;
};

}  // namespace vox
