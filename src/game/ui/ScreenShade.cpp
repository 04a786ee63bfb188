/*
 * Pins a window to the main viewport's whole rectangle on every call, so it follows a resize, and
 * leaves the matching End to the caller.
 */
#include "game/ui/ScreenShade.h"

namespace vox {

bool BeginScreenShade(const char* id, const ImVec4& colour) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always);
  ImGui::SetNextWindowSize(viewport->Size, ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, colour);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse;
  const bool open = ImGui::Begin(id, nullptr, flags);
  // Begin has already used both overrides, so popping here keeps them off the caller's contents.
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  return open;
}

}  // namespace vox
