#pragma once
// Keeps the element of its object (its UIPlacement) inside the screen: every gui frame its corner
// is clamped so that the whole rectangle lies on the screen. An element larger than the screen
// keeps its top left corner on it, so its title and first controls stay reachable. When it is first
// shown it tells the phone's side that the screen it belongs to is up ("DeadView").
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIRect.h"

namespace vox {

// `rect` moved by the least amount that puts it inside a screen of width x height pixels (the
// top left corner wins where it cannot fit).
UIRect ClampIntoScreen(UIRect rect, float screenWidth, float screenHeight);

class UIKeepInScreen : public GuiComponent {
 public:
  void OnGui() override;

 protected:
  void Start() override;
};

}  // namespace vox
