/*
 * Logs what the gui makes of each primary click, reading ImGui's internal context because the
 * public header does not expose the active widget's window.
 */
#include "game/menus/Debuu.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <spdlog/spdlog.h>

namespace vox {

void Debuu::OnGui() {
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return;
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  const bool overGui = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
  spdlog::info("pointer over the interface: {}", overGui);
  const ImGuiWindow* selected = context.ActiveId != 0 ? context.ActiveIdWindow : nullptr;
  spdlog::info("{}", selected != nullptr ? selected->Name : "");
}

}  // namespace vox
