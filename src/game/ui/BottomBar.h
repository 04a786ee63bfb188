#pragma once
// Where the bar along the bottom of the screen (the toolbar) was last drawn, so the windows in the
// bottom corners (the chat) keep clear of it. The bar writes it every gui frame it draws; a reader
// trusts it for that frame and the one after (windows are drawn in the order they were made).
#include <imgui.h>

#include "engine/core/Scene.h"

namespace vox {

struct BottomBar {
  int frame = -100;
  ImVec2 min{0.0f, 0.0f};  // top-left corner, in screen pixels
  ImVec2 max{0.0f, 0.0f};

  static BottomBar& Of(Scene& scene) { return scene.Service<BottomBar>(); }
  void Drawn(ImVec2 topLeft, ImVec2 size) {
    frame = ImGui::GetFrameCount();
    min = topLeft;
    max = ImVec2(topLeft.x + size.x, topLeft.y + size.y);
  }
  bool Shown() const { return ImGui::GetFrameCount() - frame <= 1; }
};

}  // namespace vox
