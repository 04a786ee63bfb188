/*
 * Drops ImGui's active item and window focus, or does nothing without a context or while one of
 * three mouse buttons is down.
 */
#include "engine/gui/Selection.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace vox {

void DeselectCarefully() {
  if (ImGui::GetCurrentContext() == nullptr) return;
  const ImGuiIO& io = ImGui::GetIO();
  for (int button = 0; button < 3; ++button) {
    if (io.MouseDown[button]) return;
  }
  ImGui::ClearActiveID();
  ImGui::SetWindowFocus(nullptr);
}

}  // namespace vox
