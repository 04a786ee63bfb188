#pragma once
// The rectangle of the last ImGui item, for the elements' `rect`. ImGui code only.
#include <imgui.h>

#include "engine/gui/UIRect.h"

namespace vox {

inline UIRect LastItemRect() {
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  return UIRect{min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace vox
