#include "game/menus/StartScreenWindow.h"

#include <cmath>

#include <imgui.h>

#include "game/menus/Hide.h"
#include "game/menus/MenuStyle.h"

namespace vox {

namespace {


bool AnyKeyPressed() {
  const ImGuiIO& io = ImGui::GetIO();
  for (int key = 0; key < IM_ARRAYSIZE(io.KeysDown); ++key) {
    if (io.KeysDown[key] && io.KeysDownDuration[key] == 0.0f) return true;
  }
  return false;
}

}  // namespace

void StartScreenWindow::OnGui() {
  if (hide == nullptr) return;
  const bool open = BeginMenuScreen("StartScreen", kMenuNoShade);
  if (open) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 min = viewport->Pos;
    const ImVec2 max(min.x + viewport->Size.x, min.y + viewport->Size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    DrawStartLandscape(draw, min, max);
    const float centreX = (min.x + max.x) * 0.5f;
    DrawCentredHeading(draw, "voxsand", centreX, min.y + viewport->Size.y * 0.2f, 2.0f, kMenuTitleColour);
    // Fades between half and full strength, a slow breath that draws the eye to it.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(ImGui::GetTime()) * 3.0f);
    DrawCentredHeading(draw, "Tap to start", centreX, min.y + viewport->Size.y * 0.4f, 0.8f,
                       IM_COL32(255, 255, 255, static_cast<int>(255.0f * pulse)));
  }
  const bool tapped = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  ImGui::End();
  if (tapped || AnyKeyPressed()) hide->ShowButton();
}

}  // namespace vox
