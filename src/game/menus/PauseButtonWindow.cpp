/*
 * Draws the on-screen pause button in the viewport's top right corner while PauseSwitch marks it
 * as shown. The window has no background or padding, so only the button and its two bars are seen;
 * the press itself is handled by the switch's UIButton.
 */
#include "game/menus/PauseButtonWindow.h"

#include <imgui.h>

#include "game/menus/PauseSwitch.h"

namespace vox {

namespace {
const ImVec4 kButton(0.08f, 0.09f, 0.11f, 0.55f);
const ImVec4 kButtonHover(0.16f, 0.18f, 0.22f, 0.75f);
const ImVec4 kButtonActive(0.05f, 0.05f, 0.07f, 0.85f);
const ImU32 kBars = IM_COL32(240, 240, 235, 235);
}  // namespace

void PauseButtonWindow::OnGui() {
  if (pauseSwitch == nullptr || !pauseSwitch->pauseButton.shown) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The pivot (1, 0) pins the window's top right corner, so it stays `margin` from both edges
  // whatever its size.
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x - margin, viewport->Pos.y + margin),
                          ImGuiCond_Always, ImVec2(1.0f, 0.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  if (ImGui::Begin("PauseButton", nullptr, flags)) {
    // Taken before the button is drawn, because drawing it moves the cursor and the bars need its
    // top left corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushStyleColor(ImGuiCol_Button, kButton);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kButtonHover);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, kButtonActive);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    // ImGui shows nothing after "##" but still uses it as the id, which leaves the face free for
    // the bars.
    pauseSwitch->pauseButton.label = "##pause";
    pauseSwitch->pauseButton.Draw(size, size);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(3);
    // For a size of 100 the bars are 14 wide, from 32 to 46 and from 54 to 68, and run from 28 to
    // 72 in height.
    const float bar = size * 0.14f;
    const float top = at.y + size * 0.28f;
    const float bottom = at.y + size * 0.72f;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(at.x + size * 0.32f, top), ImVec2(at.x + size * 0.32f + bar, bottom), kBars, 2.0f);
    draw->AddRectFilled(ImVec2(at.x + size * 0.68f - bar, top), ImVec2(at.x + size * 0.68f, bottom), kBars, 2.0f);
  }
  // End must follow Begin even when Begin returned false.
  ImGui::End();
  ImGui::PopStyleVar();
}

}  // namespace vox
