/*
 * Holds a window on the display by clamping the rect of the UIPlacement on the same object on each
 * GUI pass.
 */
#include "game/ui/UIKeepInScreen.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/ui/UIPlacement.h"

namespace vox {

UIRect ClampIntoScreen(UIRect rect, float screenWidth, float screenHeight) {
  // The limit of 0 is applied last, so a window too big for the screen keeps its left edge
  // visible: 900 wide on a screen of 800 gives -100, then 0.
  rect.x = std::max(0.0f, std::min(rect.x, screenWidth - rect.width));
  rect.y = std::max(0.0f, std::min(rect.y, screenHeight - rect.height));
  return rect;
}

void UIKeepInScreen::Start() { SendMsgAndroidUtil::ClickSelectBtn("DeadView"); }

void UIKeepInScreen::OnGui() {
  auto* placement = Object().GetComponent<UIPlacement>();
  if (placement == nullptr) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  placement->rect = ClampIntoScreen(placement->rect, screen.x, screen.y);
}

}  // namespace vox
