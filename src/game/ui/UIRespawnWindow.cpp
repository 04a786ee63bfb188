/*
 * Draws the death box by hand on a screen-wide shade, at the corner kept in the UIPlacement beside
 * it. Each frame OnGui measures the title, writes the box's size into the placement, and reads the
 * corner back for the drawing, so a corner moved by another component takes effect here. The
 * corner itself is written only on the first drawn frame after the panel is enabled. Without a
 * UIPlacement nothing is drawn.
 */
#include "game/ui/UIRespawnWindow.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "game/ui/ScreenShade.h"
#include "game/ui/UIPlacement.h"
#include "game/ui/UIRespawn.h"

namespace vox {

namespace {

constexpr float kDeathBoxWidth = 360.0f;
constexpr float kRespawnButtonWidth = 180.0f;
constexpr float kRespawnButtonHeight = 44.0f;
const ImVec4 kDeathShade(0.28f, 0.02f, 0.02f, 0.55f);
const ImVec4 kDeathBoxColor(0.12f, 0.10f, 0.11f, 0.94f);
const ImVec4 kDeathBorder(0.78f, 0.20f, 0.18f, 1.0f);
const ImVec4 kDeathTitleColor(0.95f, 0.36f, 0.32f, 1.0f);
const ImVec4 kRespawnButtonColor(0.55f, 0.14f, 0.12f, 1.0f);
const ImVec4 kRespawnButtonHover(0.70f, 0.20f, 0.17f, 1.0f);
const ImVec4 kRespawnButtonActive(0.45f, 0.10f, 0.09f, 1.0f);

}  // namespace

// Only asks for centring: the box's height depends on the title's font, which is measured in
// OnGui.
void UIRespawnWindow::OnEnable() { centre_ = true; }

void UIRespawnWindow::OnGui() {
  if (respawn == nullptr || !respawn->IsShown()) return;
  auto* placement = Object().GetComponent<UIPlacement>();
  if (placement == nullptr) return;

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const bool open = BeginScreenShade("##deathpanel", kDeathShade);
  if (open) {
    ImFont* heading = GetGuiFont(GuiFont::Heading);
    const std::string& title = respawn->title;
    // The huge maximum width and the wrap width of 0 keep the title on one line.
    const ImVec2 titleSize = heading->CalcTextSizeA(heading->FontSize, 1.0e6f, 0.0f, title.c_str());
    const float padding = 24.0f;
    // Three paddings around the title and the button: a title 30 pixels high gives 24 + 30 + 24 +
    // 44 + 24 = 146.
    const float height = padding + titleSize.y + padding + kRespawnButtonHeight + padding;
    // The size is refreshed on every drawn frame, as code that clamps the rectangle needs the real
    // extent of the box.
    placement->rect.width = kDeathBoxWidth;
    placement->rect.height = height;
    if (centre_) {
      const ImVec2 centre = viewport->GetCenter();
      placement->rect.x = centre.x - kDeathBoxWidth * 0.5f;
      placement->rect.y = centre.y - height * 0.5f;
      // Cleared so that later frames keep a corner that was moved or clamped since.
      centre_ = false;
    }
    const ImVec2 min(placement->rect.x, placement->rect.y);
    const ImVec2 max(min.x + kDeathBoxWidth, min.y + height);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, ImGui::GetColorU32(kDeathBoxColor), 8.0f);
    draw->AddRect(min, max, ImGui::GetColorU32(kDeathBorder), 8.0f, 0, 2.0f);
    draw->AddText(heading, heading->FontSize, ImVec2(min.x + (kDeathBoxWidth - titleSize.x) * 0.5f, min.y + padding),
                  ImGui::GetColorU32(kDeathTitleColor), title.c_str());

    // Centres the button and leaves one padding below it: its left edge is (360 - 180) / 2 = 90
    // pixels into the box, its top 24 + 44 = 68 above the bottom edge.
    ImGui::SetCursorScreenPos(ImVec2(min.x + (kDeathBoxWidth - kRespawnButtonWidth) * 0.5f, max.y - padding - kRespawnButtonHeight));
    ImGui::PushStyleColor(ImGuiCol_Button, kRespawnButtonColor);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kRespawnButtonHover);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, kRespawnButtonActive);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6.0f);
    respawn->button.Draw(kRespawnButtonWidth, kRespawnButtonHeight);
    ImGui::PopStyleVar();
    // The count must match the three colours pushed above, or the button's red leaks into widgets
    // drawn later.
    ImGui::PopStyleColor(3);
  }
  ImGui::End();
}

}  // namespace vox
